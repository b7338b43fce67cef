<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<!-- The English texts of Halvane. One <message> a line: the Chinese text exactly as the code writes
     it, then its English. %1 ... %9 are filled in by the program and stay in the translation. -->
<context>
<name>Halvane</name>
<message><source>系统核心内存管理进程，拥有最高优先权，没有它系统无法启动。</source><translation>Core memory management process of the system, with the highest priority; the system cannot start without it.</translation></message>
<message><source>系统核心虚拟进程，用来表示系统的空闲状态，这个数值越大CPU的空闲率就越高，反之就是CPU的占用率越高。</source><translation>Virtual core process of the system that stands for its idle state: the larger its value, the more idle the CPU; the smaller, the busier.</translation></message>
<message><source>关闭</source><translation>Closed</translation></message>
<message><source>监听</source><translation>Listen</translation></message>
<message><source>同步发送</source><translation>SYN sent</translation></message>
<message><source>同步接收</source><translation>SYN received</translation></message>
<message><source>已建立</source><translation>Established</translation></message>
<message><source>等待完成1</source><translation>FIN wait 1</translation></message>
<message><source>等待完成2</source><translation>FIN wait 2</translation></message>
<message><source>等待关闭</source><translation>Close wait</translation></message>
<message><source>正在关闭</source><translation>Closing</translation></message>
<message><source>最后确认</source><translation>Last ACK</translation></message>
<message><source>等待时间</source><translation>Time wait</translation></message>
<message><source>删除</source><translation>Delete TCB</translation></message>
<message><source>未知状态%1</source><translation>Unknown state %1</translation></message>
<message><source>已关闭</source><translation>Gone</translation></message>
<message><source>进程信息</source><translation>Process Information</translation></message>
<message><source>结束进程(&amp;E)</source><translation>&amp;End Process</translation></message>
<message><source>拷贝到剪贴板</source><translation>Copy to Clipboard</translation></message>
<message><source>定位文件</source><translation>Locate File</translation></message>
<message><source>属性(&amp;R)</source><translation>P&amp;roperties</translation></message>
<message><source>无法读取连接表</source><translation>Cannot read the connection table</translation></message>
<message><source>账户 %1 的程序，需要管理员权限才能查看。</source><translation>A program of account %1; administrator rights are needed to see it.</translation></message>
<message><source>账户 %1 的套接字，这里看不到持有它的进程。</source><translation>A socket of account %1; no process seen here holds it.</translation></message>
<message><source>由内核持有（%1），没有进程</source><translation>Held by the kernel (%1), no process</translation></message>
<message><source>等待端口 %1 上的监听程序接受</source><translation>Waiting to be accepted by the listener on port %1</translation></message>
<message><source>等待端口 %1 上的监听程序 %2 接受</source><translation>Waiting to be accepted by %2, listening on port %1</translation></message>
<message><source>（无管理员权限）</source><translation>(no administrator rights)</translation></message>
<message><source>未获得管理员权限：其他账户的连接只显示所属账户，看不到程序，也不能结束其进程。</source><translation>No administrator rights: connections of other accounts show only their account, not their program, and their processes cannot be ended.</translation></message>
<message><source>授权…</source><translation>Authorise…</translation></message>
<message><source>找不到 pkexec 或特权助手程序，无法请求权限。</source><translation>pkexec or the privileged helper is missing, so the rights cannot be asked for.</translation></message>
<message><source>polkit 没有运行，无法请求权限。</source><translation>polkit is not running, so the rights cannot be asked for.</translation></message>
<message><source>polkit 没有给出权限：请求被拒绝或取消，或没有运行身份验证代理。</source><translation>polkit gave no rights: the request was refused or cancelled, or no authentication agent is running.</translation></message>
<message><source>没有可以打开“%1”的程序。请安装 xdg-utils（提供 xdg-open）。</source><translation>No program can open “%1”. Install xdg-utils (it provides xdg-open).</translation></message>
<message><source>Halvane 的更新由系统的软件包管理器提供：请用软件中心或软件包管理器更新系统。</source><translation>Halvane's updates come through the system's package manager: update the system with the software centre or the package manager.</translation></message>
<message><source>这个版本没有更新页面：请向提供它的一方获取新版本。</source><translation>This build has no update page: get a newer version from whoever provided it.</translation></message>
<message><source>已导出 %1 行到 %2</source><translation>Exported %1 rows to %2</translation></message>
<message><source>连接</source><translation>Connection</translation></message>
<message><source>(内核)</source><translation>(kernel)</translation></message>
<message><source>(等待接受)</source><translation>(awaiting accept)</translation></message>
<message><source>CSV 文件</source><translation>CSV files</translation></message>
<message><source>JSON Lines 文件</source><translation>JSON Lines files</translation></message>
<message><source>导出…</source><translation>Export…</translation></message>
<message><source>导出连接列表</source><translation>Export Connection List</translation></message>
<message><source>无法写入文件：</source><translation>Cannot write the file: </translation></message>
<message><source>系统进程，不能结束。</source><translation>This is a system process; it cannot be ended.</translation></message>
<message><source>未启用</source><translation>Not enabled</translation></message>
<message><source>您确认要退出网络连接查看器?</source><translation>Do you really want to quit the network connection viewer?</translation></message>
<message><source>无法结束进程!</source><translation>Cannot end the process!</translation></message>
<message><source>这是系统进程，结束该进程可能引起系统无法运行，仍要结束?</source><translation>This is a system process. Ending it may stop the system from working. End it anyway?</translation></message>
<message><source>确定要结束进程“%1”吗?</source><translation>End the process "%1"?</translation></message>
<message><source>进程详细信息</source><translation>Process Details</translation></message>
<message><source>Halvane V2.5(网络连接查看器)</source><translation>Halvane V2.5 (Network Connection Viewer)</translation></message>
<message><source>帮助</source><translation>Help</translation></message>
<message><source>更新</source><translation>Update</translation></message>
<message><source>主页</source><translation>Home</translation></message>
<message><source>选项</source><translation>Options</translation></message>
<message><source>显示IPv6连接</source><translation>Show IPv6 connections</translation></message>
<message><source>高亮显示变化</source><translation>Highlight changes</translation></message>
<message><source>解析主机名</source><translation>Resolve host names</translation></message>
<message><source>自动刷新间隔</source><translation>Auto refresh interval</translation></message>
<message><source> 秒</source><translation> s</translation></message>
<message><source>筛选 (Ctrl+F)</source><translation>Filter (Ctrl+F)</translation></message>
<message><source>显示本地连接</source><translation>Show local connections</translation></message>
<message><source>自动刷新</source><translation>Auto refresh</translation></message>
<message><source>始终保持在其他窗口前端</source><translation>Always on top</translation></message>
<message><source>显示文件详细信息</source><translation>Show file details</translation></message>
<message><source>刷新</source><translation>Refresh</translation></message>
<message><source>结束进程</source><translation>End Process</translation></message>
<message><source>文件路径: </source><translation>File path: </translation></message>
<message><source>确定</source><translation>OK</translation></message>
<message><source>更多信息 ▸</source><translation>More ▸</translation></message>
<message><source>更多信息 ▾</source><translation>More ▾</translation></message>
<message><source>%1合计</source><translation>%1 (total)</translation></message>
<message><source>程序名称:</source><translation>Program name:</translation></message>
<message><source>程序说明:</source><translation>Description:</translation></message>
<message><source>路径:</source><translation>Path:</translation></message>
<message><source>网络协议:</source><translation>Protocol:</translation></message>
<message><source>本机地址:</source><translation>Local address:</translation></message>
<message><source>本地端口:</source><translation>Local port:</translation></message>
<message><source>目标地址:</source><translation>Remote address:</translation></message>
<message><source>目标端口:</source><translation>Remote port:</translation></message>
<message><source>状态:</source><translation>State:</translation></message>
<message><source>生成:Halvane</source><translation>Made by: Halvane</translation></message>
<message><source>主页:</source><translation>Home page: </translation></message>
<message><source>%1（参见 --help）</source><translation>%1 (see --help)</translation></message>
<message><source>用法：halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--filter 表达式]
                  [--watch 秒数 [--rounds N] [--events]] [--elevate] [--verbose] [--bom]
      halvane-cli --stream [--interval 秒数] [--rounds N] [-4 | -6] [--hide-local]
                  [--filter 表达式] [--elevate]
      halvane-cli --help
列出本机所有 TCP 和 UDP 端点（IPv4 与 IPv6）以及拥有它们的进程。
没有管理员权限时，其他账户的套接字只显示所属账户，不显示程序。以 root 身份运行
（sudo halvane-cli）或加上 --elevate，即可看到所有程序。
  --csv             每行输出一行 CSV，包含所有字段（按 RFC 4180 加引号）
  --json            每行输出一个 JSON 对象，包含所有字段（JSON Lines）
  -4, -6            只列出 IPv4 或只列出 IPv6 端点
  --hide-local      不列出从 127.0.0.1 到 127.0.0.1（::1 到 ::1）的 TCP 连接
  --filter 表达式   只输出符合表达式中每一项的行（各项以空格分隔，"双引号" 内可含
                    空格，-项 表示排除）：表格某一列中的文字，或 字段:值，字段可为
                    pid、port、lport、rport（整数精确匹配），proc、ip、user、path
                    （文字的一部分），state（listen、established、time_wait 等，或
                    状态文字的一部分），proto（tcp、udp、tcp4、udp4、tcp6、udp6），
                    或 CSV 字段名（Company:文字）；例如
                    --filter 'port:443 -ip:127.0.0.1 proc:fire'
                    引号内用 \" 表示双引号本身；--x 或 :7001 这样不完整的项会报错
  IPv4 映射的 IPv6 套接字（[::ffff:127.0.0.1]）说的是 IPv4，按 IPv4 列出，属于 -4 和
  proto:tcp4，ip:::ffff:127.0.0.1 也能找到它们；双栈监听 [::] 列为两行，每个协议族一行
  --watch 秒数      每隔若干秒刷新一次，每次输出合并后的列表
  --rounds N        与 --watch 或 --stream 一起使用：刷新 N 次后停止
  --events          与 --watch 一起使用：每个变化输出一行 JSON，格式同 osquery 的差异
                    结果（action 为 "added" 或 "removed"；TCP 状态改变时先输出一行
                    removed，再输出一行 added）；第一次填充时每一行都作为 added 输出。
                    供日志收集使用：packaging/linux 中的 systemd 单元
                    halvane-events.service 以 --watch 10 --events 运行
  --stream          输出供另一台机器上的 Halvane 读取的连接数据流：一行头部、一份完整
                    快照，之后每次刷新输出一行变化（JSON Lines，协议版本 1，见
                    docs/stream-protocol.md）；输出被关闭时停止
  --interval 秒数   与 --stream 一起使用：刷新周期（默认 10 秒）
  --elevate         通过 polkit（pkexec）请求管理员权限，由小助手程序 halvane-helper
                    读取套接字的所属进程
  --verbose         在标准错误上说明连接表和所属进程分别是从哪里读到的
  --bom             输出以 UTF-8 字节顺序标记（EF BB BF）开头，某些电子表格程序需要它
                    才能正确读取 UTF-8 的 CSV；不加 --bom 时没有该标记，输出到文件时也
                    一样
  --lang 语言       界面语言：zh（中文）或 en（英文）；不指定时按环境变量 LANGUAGE、
                    LC_ALL、LC_MESSAGES、LANG 选择
  --help            显示本说明
</source><translation>Usage: halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--filter EXPR]
                   [--watch SECONDS [--rounds N] [--events]] [--elevate] [--verbose] [--bom]
       halvane-cli --stream [--interval SECONDS] [--rounds N] [-4 | -6] [--hide-local]
                   [--filter EXPR] [--elevate]
       halvane-cli --help
Lists every TCP and UDP endpoint, IPv4 and IPv6, with the process that owns it.
Without administrator rights, other accounts' sockets show their account but not their
program. Run it as root (sudo halvane-cli) or with --elevate to see every program.
  --csv             one CSV line per row with every field (RFC 4180 quoting)
  --json            one JSON object per row with every field (JSON Lines)
  -4, -6            only IPv4 or only IPv6 endpoints
  --hide-local      leave out TCP connections from 127.0.0.1 to 127.0.0.1 (::1 to ::1)
  --filter EXPR     print only the rows that match every term of EXPR (blank-separated,
                    "double quotes" keep blanks, -term excludes): a word found in a
                    column of the table, or field:value with the field pid, port, lport,
                    rport (exact numbers), proc, ip, user, path (part of the text),
                    state (listen, established, time_wait, ... or part of the state
                    text), proto (tcp, udp, tcp4, udp4, tcp6, udp6) or a CSV field name
                    (Company:text); e.g. --filter 'port:443 -ip:127.0.0.1 proc:fire'
                    \" inside quotes is a quote itself; an unfinished term such as --x
                    or :7001 is an error
  IPv4-mapped IPv6 sockets ([::ffff:127.0.0.1]) speak IPv4: they are listed as IPv4, fall
  under -4 and proto:tcp4, and ip:::ffff:127.0.0.1 finds them too; a dual-stack [::]
  listener is two rows, one per family
  --watch SECONDS   refresh every SECONDS and print the merged list each time
  --rounds N        with --watch or --stream: stop after N refreshes
  --events          with --watch: one JSON line per change in osquery's differential
                    result shape (action "added" or "removed"; a changed TCP state is
                    a removed line, then an added one); the first fill gives every row
                    as added. For a fleet's log collector: packaging/linux has the
                    systemd unit halvane-events.service that runs --watch 10 --events
  --stream          the connection stream for another machine's Halvane: a header line,
                    a full snapshot, then per refresh one line of what changed (JSON
                    Lines, protocol 1, docs/stream-protocol.md); stops when its output
                    is closed
  --interval SECONDS  with --stream: the refresh period (default 10)
  --elevate         ask for administrator rights through polkit (pkexec) and read the
                    owners with the small helper program halvane-helper
  --verbose         say on standard error where the tables and the owning processes
                    came from
  --bom             start the output with a UTF-8 byte-order mark (EF BB BF), which some
                    spreadsheet programs need to read UTF-8 CSV; without --bom there is
                    none, also when the CSV goes into a file
  --lang LANGUAGE   the language of the texts: zh (Chinese) or en (English); without it,
                    LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose
  --help            show this text
</translation></message>
<message><source>用法：halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--filter 表达式]
                  [--watch 秒数 [--rounds N] [--events]] [--elevate] [--verbose] [--bom]
      halvane-cli --stream [--interval 秒数] [--rounds N] [-4 | -6] [--hide-local]
                  [--filter 表达式]
      halvane-cli --help
列出本机所有 TCP 和 UDP 端点（IPv4 与 IPv6）以及拥有它们的进程。
没有管理员权限时，其他账户的进程只显示所属账户，不显示程序。在以“以管理员身份运行”
打开的命令提示符或 PowerShell 中运行（用户账户控制会询问），即可看到所有程序。
  --csv             每行输出一行 CSV，包含所有字段（按 RFC 4180 加引号）
  --json            每行输出一个 JSON 对象，包含所有字段（JSON Lines）
  -4, -6            只列出 IPv4 或只列出 IPv6 端点
  --hide-local      不列出从 127.0.0.1 到 127.0.0.1（::1 到 ::1）的 TCP 连接
  --filter 表达式   只输出符合表达式中每一项的行（各项以空格分隔，-项 表示排除）：
                    表格某一列中的文字，或 字段:值，字段可为 pid、port、lport、rport
                    （整数精确匹配），proc、ip、user、path（文字的一部分），state
                    （listen、established、time_wait 等，或状态文字的一部分），proto
                    （tcp、udp、tcp4、udp4、tcp6、udp6），或 CSV 字段名（Company:文字）。
                    整个表达式放在双引号内（命令提示符不认单引号），例如
                    --filter "port:443 -ip:127.0.0.1 proc:chrome"
  --watch 秒数      每隔若干秒刷新一次，每次输出合并后的列表
  --rounds N        与 --watch 或 --stream 一起使用：刷新 N 次后停止
  --events          与 --watch 一起使用：每个变化输出一行 JSON，格式同 osquery 的差异
                    结果（action 为 "added" 或 "removed"；TCP 状态改变时先输出一行
                    removed，再输出一行 added）；第一次填充时每一行都作为 added 输出
  --stream          输出供另一台机器上的 Halvane 读取的连接数据流：一行头部、一份完整
                    快照，之后每次刷新输出一行变化（JSON Lines，协议版本 1）；输出被
                    关闭时停止
  --interval 秒数   与 --stream 一起使用：刷新周期（默认 10 秒）
  --elevate         在 Windows 上不另外请求权限（没有管理员权限时程序总会提醒）：请在
                    以“以管理员身份运行”打开的控制台中运行
  --verbose         在 Windows 上不多输出什么：连接表总是来自 IP Helper，所属进程总是
                    来自系统的进程快照，没有别的来源可以说明
  --bom             输出以 UTF-8 字节顺序标记（EF BB BF）开头，Excel 需要它才能正确
                    读取 UTF-8 的 CSV，例如
                    halvane-cli --csv --bom > "%USERPROFILE%\Desktop\connections.csv"
  --lang 语言       界面语言：zh（中文）或 en（英文）；不指定时按环境变量 LANGUAGE、
                    LC_ALL、LC_MESSAGES、LANG，都没有设置时按 Windows 的界面语言选择
  --help            显示本说明
</source><translation>Usage: halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--filter EXPR]
                   [--watch SECONDS [--rounds N] [--events]] [--elevate] [--verbose] [--bom]
       halvane-cli --stream [--interval SECONDS] [--rounds N] [-4 | -6] [--hide-local]
                   [--filter EXPR]
       halvane-cli --help
Lists every TCP and UDP endpoint, IPv4 and IPv6, with the process that owns it.
Without administrator rights, other accounts' processes show their account but not their
program. Run it in a Command Prompt or PowerShell opened with "Run as administrator" (User
Account Control asks) to see every program.
  --csv             one CSV line per row with every field (RFC 4180 quoting)
  --json            one JSON object per row with every field (JSON Lines)
  -4, -6            only IPv4 or only IPv6 endpoints
  --hide-local      leave out TCP connections from 127.0.0.1 to 127.0.0.1 (::1 to ::1)
  --filter EXPR     print only the rows that match every term of EXPR (blank-separated,
                    -term excludes): a word found in a column of the table, or field:value
                    with the field pid, port, lport, rport (exact numbers), proc, ip, user,
                    path (part of the text), state (listen, established, time_wait, ... or
                    part of the state text), proto (tcp, udp, tcp4, udp4, tcp6, udp6) or a
                    CSV field name (Company:text). Put the whole expression in double
                    quotes (Command Prompt takes no single quotes), e.g.
                    --filter "port:443 -ip:127.0.0.1 proc:chrome"
  --watch SECONDS   refresh every SECONDS and print the merged list each time
  --rounds N        with --watch or --stream: stop after N refreshes
  --events          with --watch: one JSON line per change in osquery's differential
                    result shape (action "added" or "removed"; a changed TCP state is
                    a removed line, then an added one); the first fill gives every row
                    as added
  --stream          the connection stream for another machine's Halvane: a header line,
                    a full snapshot, then per refresh one line of what changed (JSON
                    Lines, protocol 1); stops when its output is closed
  --interval SECONDS  with --stream: the refresh period (default 10)
  --elevate         asks for nothing on Windows (without administrator rights the program
                    always says so): run it in a console opened with "Run as administrator"
  --verbose         adds nothing on Windows: the tables always come from IP Helper and
                    the owning processes from the system's process snapshot
  --bom             start the output with a UTF-8 byte-order mark (EF BB BF), which Excel
                    needs to read UTF-8 CSV, e.g.
                    halvane-cli --csv --bom > "%USERPROFILE%\Desktop\connections.csv"
  --lang LANGUAGE   the language of the texts: zh (Chinese) or en (English); without it,
                    LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose, and where none is set
                    the Windows display language
  --help            show this text
</translation></message>
<message><source>--csv、--json、--stream 和 --events 不能同时使用</source><translation>--csv, --json, --stream and --events exclude each other</translation></message>
<message><source>-4 和 -6 不能同时使用</source><translation>-4 and -6 exclude each other</translation></message>
<message><source>--stream 会自行刷新：请用 --interval 指定刷新周期</source><translation>--stream refreshes by itself: give its period with --interval</translation></message>
<message><source>--interval 只能与 --stream 一起使用</source><translation>--interval goes with --stream</translation></message>
<message><source>--events 只能与 --watch 一起使用</source><translation>--events goes with --watch</translation></message>
<message><source>--rounds 只能与 --watch 或 --stream 一起使用</source><translation>--rounds goes with --watch or --stream</translation></message>
<message><source>%1 需要一个值</source><translation>%1 needs a value</translation></message>
<message><source>--lang：应为 zh 或 en：%1</source><translation>--lang: not zh or en: %1</translation></message>
<message><source>--filter 只能给出一次：请把所有条件写在同一个值里</source><translation>--filter given twice: put every term in one</translation></message>
<message><source>%1：不是有效的秒数：%2</source><translation>%1: not a number of seconds: %2</translation></message>
<message><source>--rounds：不是正整数：%1</source><translation>--rounds: not a positive whole number: %1</translation></message>
<message><source>未知选项：%1</source><translation>unknown option: %1</translation></message>
<message><source>没有管理员权限（polkit 未允许 halvane-helper，或缺少 pkexec 或助手程序）；其他账户的程序仍不显示</source><translation>no administrator rights (polkit did not allow halvane-helper, or pkexec or the helper is missing); other accounts' programs stay hidden</translation></message>
<message><source>未以管理员身份运行：其他账户的程序只在以“以管理员身份运行”打开的控制台中显示</source><translation>not run as administrator: the programs of other accounts show only in a console started with "Run as administrator"</translation></message>
<message><source>进程ID</source><translation>PID</translation></message>
<message><source>进程</source><translation>Process</translation></message>
<message><source>安全等级</source><translation>Security</translation></message>
<message><source>协议</source><translation>Proto</translation></message>
<message><source>本地IP</source><translation>Local IP</translation></message>
<message><source>本地端口</source><translation>Local Port</translation></message>
<message><source>目标IP</source><translation>Remote IP</translation></message>
<message><source>目标端口</source><translation>Remote Port</translation></message>
<message><source>状态</source><translation>State</translation></message>
<message><source>管理</source><translation>Manage</translation></message>
<message><source>文件路径</source><translation>File Path</translation></message>
<message><source>文件说明</source><translation>Description</translation></message>
<message><source>公司</source><translation>Company</translation></message>
<message><source>备注</source><translation>Note</translation></message>
<message><source>用户</source><translation>User</translation></message>
<message><source>命令行</source><translation>Command Line</translation></message>
<message><source>父进程ID</source><translation>Parent PID</translation></message>
<message><source>父进程</source><translation>Parent</translation></message>
<message><source>启动时间</source><translation>Started</translation></message>
<message><source>服务/容器</source><translation>Service/Container</translation></message>
<message><source>本地服务</source><translation>Local Service</translation></message>
<message><source>目标服务</source><translation>Remote Service</translation></message>
<message><source>发送字节</source><translation>Bytes Sent</translation></message>
<message><source>接收字节</source><translation>Bytes Received</translation></message>
<message><source>发送速率</source><translation>Send Rate</translation></message>
<message><source>接收速率</source><translation>Receive Rate</translation></message>
<message><source>目标主机</source><translation>Remote Host</translation></message>
<message><source> (已删除)</source><translation> (deleted)</translation></message>
<message><source>当前有</source><translation>Programs on the network: </translation></message>
<message><source>个程序已连接或尝试连接网络，共建立</source><translation>, connections: </translation></message>
<message><source>个连接。</source><translation>.</translation></message>
<message><source>（筛出</source><translation> (</translation></message>
<message><source>个）</source><translation> shown)</translation></message>
<message><source>个，另有</source><translation> shown, </translation></message>
<message><source>个已关闭）</source><translation> more closed)</translation></message>
<message><source>PID 4 是 System 进程，即 Windows 内核本身，不能结束。</source><translation>PID 4 is the System process, the Windows kernel itself: it cannot be ended.</translation></message>
<message><source>未知字段：</source><translation>unknown field: </translation></message>
<message><source>缺少字段值：</source><translation>missing value: </translation></message>
<message><source>引号内没有内容</source><translation>nothing between the quotes</translation></message>
<message><source>进程ID应为非负整数：</source><translation>a PID is a whole number of 0 or more: </translation></message>
<message><source>端口应为 0 到 65535 的整数：</source><translation>a port is a whole number from 0 to 65535: </translation></message>
<message><source>未知状态：</source><translation>unknown state: </translation></message>
<message><source>未知协议：</source><translation>unknown protocol: </translation></message>
<message><source>“-”后缺少要排除的内容</source><translation>nothing to leave out after "-"</translation></message>
<message><source>引号未闭合</source><translation>quote not closed</translation></message>
<message><source>多余的“-”：</source><translation>one "-" too many: </translation></message>
<message><source>缺少字段名：</source><translation>field name missing: </translation></message>
<message><source>第%1行：%2</source><translation>line %1: %2</translation></message>
<message><source>远程主机使用更新的协议版本 %1，请升级 Halvane</source><translation>the remote host uses the newer protocol version %1: please update Halvane</translation></message>
<message><source>头部行的协议版本无效</source><translation>the header line has no valid protocol version</translation></message>
<message><source>行超过 %1 字节的长度上限，已跳过</source><translation>line longer than the limit of %1 bytes, skipped</translation></message>
<message><source>行的列表项超过 %1 个，已跳过</source><translation>the line's lists hold more than %1 items, skipped</translation></message>
<message><source>一次刷新的行数超过上限 %1，已停止读取数据流</source><translation>a refresh holds more than the limit of %1 rows: the stream is no longer read</translation></message>
<message><source>一次刷新的数据超过 %1 字节的上限，已停止读取数据流</source><translation>a refresh is longer than the limit of %1 bytes: the stream is no longer read</translation></message>
<message><source>连续 %1 行无法读取，已停止读取数据流</source><translation>%1 lines in a row could not be read: the stream is no longer read</translation></message>
<message><source>不是有效的 JSON（%1）</source><translation>not valid JSON (%1)</translation></message>
<message><source>行不是 JSON 对象</source><translation>the line is no JSON object</translation></message>
<message><source>未知的行类型“%1”</source><translation>unknown line type "%1"</translation></message>
<message><source>行缺少字符串成员 type</source><translation>the line has no text member type</translation></message>
<message><source>数据流必须以头部行开始</source><translation>the stream must start with a header line</translation></message>
<message><source>重复的头部行</source><translation>a second header line</translation></message>
<message><source>在第一个快照之前收到了变更</source><translation>a change came before the first snapshot</translation></message>
<message><source>行缺少有效的刷新编号 refresh</source><translation>the line has no valid refresh number refresh</translation></message>
<message><source>刷新编号不连续：应为 %1，收到 %2，可能丢失了数据</source><translation>refresh numbers not consecutive: expected %1, got %2; data may have been lost</translation></message>
<message><source>成员 %1 不是数组</source><translation>member %1 is no array</translation></message>
<message><source>连接行不是 JSON 对象</source><translation>a connection row is no JSON object</translation></message>
<message><source>连接行的字段 %1 不是字符串</source><translation>field %1 of a connection row is no text</translation></message>
<message><source>连接行缺少有效的序号 Occurrence</source><translation>a connection row has no valid number Occurrence</translation></message>
<message><source>连接键无效：应为六个字符串和一个序号</source><translation>invalid connection key: six texts and a number expected</translation></message>
<message><source>连接键重复出现</source><translation>a connection key appears twice</translation></message>
<message><source>连接键不在当前列表中</source><translation>a connection key is not in the current list</translation></message>
<message><source>数据流在一行的中途结束</source><translation>the stream ended in the middle of a line</translation></message>
<message><source>远程主机…</source><translation>Remote host…</translation></message>
<message><source>SSH 目标（user@host、host 或 ~/.ssh/config 中的名称）：</source><translation>SSH destination (user@host, host, or a name from ~/.ssh/config):</translation></message>
<message><source>请输入 SSH 目标。</source><translation>Enter an SSH destination.</translation></message>
<message><source>SSH 目标不能以“-”开头。</source><translation>An SSH destination cannot start with “-”.</translation></message>
<message><source>SSH 目标不能含有空白或控制字符。</source><translation>An SSH destination cannot contain blanks or control characters.</translation></message>
<message><source>SSH 目标只能含有字母、数字和 . _ - @ : [ ] 这些字符。</source><translation>An SSH destination may contain only letters, digits and the characters . _ - @ : [ ]</translation></message>
<message><source>SSH 目标的格式不对：应为 user@host 或 host。</source><translation>The SSH destination is malformed: it should be user@host or host.</translation></message>
<message><source>SSH 目标太长。</source><translation>The SSH destination is too long.</translation></message>
<message><source>正在连接 %1…</source><translation>Connecting to %1…</translation></message>
<message><source>与 %1 的连接已断开</source><translation>The connection to %1 was lost</translation></message>
<message><source>与 %1 的连接已断开：%2</source><translation>The connection to %1 was lost: %2</translation></message>
<message><source>远程主机发送数据的速度超过了读取的速度，已停止读取数据流</source><translation>the remote host sends faster than its lines can be read: the stream is no longer read</translation></message>
<message><source>重新连接</source><translation>Reconnect</translation></message>
<message><source>取消</source><translation>Cancel</translation></message>
<message><source>远程主机上的进程：此命令只能作用于本机的进程</source><translation>A process on the remote host: this command acts only on this machine's processes</translation></message>
<message><source>关闭连接会立即中断该连接上的通信，程序可能因此出错，仍要关闭?</source><translation>Closing the connection cuts its communication at once, and the program may fail because of it. Close it anyway?</translation></message>
<message><source>无法关闭连接!</source><translation>Unable to close the connection!</translation></message>
<message><source>管理员未允许关闭此连接。</source><translation>The administrator did not allow closing this connection.</translation></message>
<message><source>管理员未允许结束此进程。</source><translation>The administrator did not allow ending this process.</translation></message>
<message><source>关闭连接</source><translation>Close Connection</translation></message>
<message><source>只能关闭已建立或正在建立、关闭中的TCP连接（不含监听和TIME_WAIT）。</source><translation>Only TCP connections that are established, being set up or closing can be closed (not listening ones, not TIME_WAIT).</translation></message>
<message><source>未获得管理员权限，不能关闭连接。</source><translation>Without administrator rights, connections cannot be closed.</translation></message>
<message><source>本系统不能关闭IPv6连接。</source><translation>This system cannot close IPv6 connections.</translation></message>
<message><source>远程主机上的连接：只能关闭本机的连接。</source><translation>A connection of the remote host: only this machine's connections can be closed.</translation></message>
</context>
</TS>
