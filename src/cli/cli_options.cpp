/*
 * Parses the console program's arguments into CliOptions. Flags are read left to right, and an
 * option that takes a value consumes the next argument. The first bad argument stops parsing with
 * an error message. Rules about options taken together are checked once, after the loop. The usage
 * text is selected per platform at compile time. LanguageArgument pre-scans only for --lang, so a
 * language can be set before parse errors are worded.
 */
#include "cli/cli_options.h"

#include <algorithm>
#include <cmath>

#include "snapshot/whole_number.h"
#include "text/ui_text.h"
#include "view/visible_text.h"

namespace halvane {

#ifdef _WIN32
// On Windows: rights come from UAC, and the examples are quoted as cmd and PowerShell take them.
const char* const kCliUsage =
    "用法：halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--filter 表达式]\n"
    "                  [--watch 秒数 [--rounds N] [--events]] [--elevate] [--verbose] [--bom]\n"
    "      halvane-cli --stream [--interval 秒数] [--rounds N] [-4 | -6] [--hide-local]\n"
    "                  [--filter 表达式]\n"
    "      halvane-cli --help\n"
    "列出本机所有 TCP 和 UDP 端点（IPv4 与 IPv6）以及拥有它们的进程。\n"
    "没有管理员权限时，其他账户的进程只显示所属账户，不显示程序。在以“以管理员身份运行”\n"
    "打开的命令提示符或 PowerShell 中运行（用户账户控制会询问），即可看到所有程序。\n"
    "  --csv             每行输出一行 CSV，包含所有字段（按 RFC 4180 加引号）\n"
    "  --json            每行输出一个 JSON 对象，包含所有字段（JSON Lines）\n"
    "  -4, -6            只列出 IPv4 或只列出 IPv6 端点\n"
    "  --hide-local      不列出从 127.0.0.1 到 127.0.0.1（::1 到 ::1）的 TCP 连接\n"
    "  --filter 表达式   只输出符合表达式中每一项的行（各项以空格分隔，-项 表示排除）：\n"
    "                    表格某一列中的文字，或 字段:值，字段可为 pid、port、lport、rport\n"
    "                    （整数精确匹配），proc、ip、user、path（文字的一部分），state\n"
    "                    （listen、established、time_wait 等，或状态文字的一部分），proto\n"
    "                    （tcp、udp、tcp4、udp4、tcp6、udp6），或 CSV 字段名（Company:文字）。\n"
    "                    整个表达式放在双引号内（命令提示符不认单引号），例如\n"
    "                    --filter \"port:443 -ip:127.0.0.1 proc:chrome\"\n"
    "  --watch 秒数      每隔若干秒刷新一次，每次输出合并后的列表\n"
    "  --rounds N        与 --watch 或 --stream 一起使用：刷新 N 次后停止\n"
    "  --events          与 --watch 一起使用：每个变化输出一行 JSON，格式同 osquery 的差异\n"
    "                    结果（action 为 \"added\" 或 \"removed\"；TCP 状态改变时先输出一行\n"
    "                    removed，再输出一行 added）；第一次填充时每一行都作为 added 输出\n"
    "  --stream          输出供另一台机器上的 Halvane 读取的连接数据流：一行头部、一份完整\n"
    "                    快照，之后每次刷新输出一行变化（JSON Lines，协议版本 1）；输出被\n"
    "                    关闭时停止\n"
    "  --interval 秒数   与 --stream 一起使用：刷新周期（默认 10 秒）\n"
    "  --elevate         在 Windows 上不另外请求权限（没有管理员权限时程序总会提醒）：请在\n"
    "                    以“以管理员身份运行”打开的控制台中运行\n"
    "  --verbose         在 Windows 上不多输出什么：连接表总是来自 IP Helper，所属进程总是\n"
    "                    来自系统的进程快照，没有别的来源可以说明\n"
    "  --bom             输出以 UTF-8 字节顺序标记（EF BB BF）开头，Excel 需要它才能正确\n"
    "                    读取 UTF-8 的 CSV，例如\n"
    "                    halvane-cli --csv --bom > \"%USERPROFILE%\\Desktop\\connections.csv\"\n"
    "  --lang 语言       界面语言：zh（中文）或 en（英文）；不指定时按环境变量 LANGUAGE、\n"
    "                    LC_ALL、LC_MESSAGES、LANG，都没有设置时按 Windows 的界面语言选择\n"
    "  --help            显示本说明\n";
#else
// Printed through Tr by CliMain for --help.
const char* const kCliUsage =
    "用法：halvane-cli [--csv | --json] [-4 | -6] [--hide-local] [--filter 表达式]\n"
    "                  [--watch 秒数 [--rounds N] [--events]] [--elevate] [--verbose] [--bom]\n"
    "      halvane-cli --stream [--interval 秒数] [--rounds N] [-4 | -6] [--hide-local]\n"
    "                  [--filter 表达式] [--elevate]\n"
    "      halvane-cli --help\n"
    "列出本机所有 TCP 和 UDP 端点（IPv4 与 IPv6）以及拥有它们的进程。\n"
    "没有管理员权限时，其他账户的套接字只显示所属账户，不显示程序。以 root 身份运行\n"
    "（sudo halvane-cli）或加上 --elevate，即可看到所有程序。\n"
    "  --csv             每行输出一行 CSV，包含所有字段（按 RFC 4180 加引号）\n"
    "  --json            每行输出一个 JSON 对象，包含所有字段（JSON Lines）\n"
    "  -4, -6            只列出 IPv4 或只列出 IPv6 端点\n"
    "  --hide-local      不列出从 127.0.0.1 到 127.0.0.1（::1 到 ::1）的 TCP 连接\n"
    "  --filter 表达式   只输出符合表达式中每一项的行（各项以空格分隔，\"双引号\" 内可含\n"
    "                    空格，-项 表示排除）：表格某一列中的文字，或 字段:值，字段可为\n"
    "                    pid、port、lport、rport（整数精确匹配），proc、ip、user、path\n"
    "                    （文字的一部分），state（listen、established、time_wait 等，或\n"
    "                    状态文字的一部分），proto（tcp、udp、tcp4、udp4、tcp6、udp6），\n"
    "                    或 CSV 字段名（Company:文字）；例如\n"
    "                    --filter 'port:443 -ip:127.0.0.1 proc:fire'\n"
    "                    引号内用 \\\" 表示双引号本身；--x 或 :7001 这样不完整的项会报错\n"
    "  IPv4 映射的 IPv6 套接字（[::ffff:127.0.0.1]）说的是 IPv4，按 IPv4 列出，属于 -4 和\n"
    "  proto:tcp4，ip:::ffff:127.0.0.1 也能找到它们；双栈监听 [::] 列为两行，每个协议族一行\n"
    "  --watch 秒数      每隔若干秒刷新一次，每次输出合并后的列表\n"
    "  --rounds N        与 --watch 或 --stream 一起使用：刷新 N 次后停止\n"
    "  --events          与 --watch 一起使用：每个变化输出一行 JSON，格式同 osquery 的差异\n"
    "                    结果（action 为 \"added\" 或 \"removed\"；TCP 状态改变时先输出一行\n"
    "                    removed，再输出一行 added）；第一次填充时每一行都作为 added 输出。\n"
    "                    供日志收集使用：packaging/linux 中的 systemd 单元\n"
    "                    halvane-events.service 以 --watch 10 --events 运行\n"
    "  --stream          输出供另一台机器上的 Halvane 读取的连接数据流：一行头部、一份完整\n"
    "                    快照，之后每次刷新输出一行变化（JSON Lines，协议版本 1，见\n"
    "                    docs/stream-protocol.md）；输出被关闭时停止\n"
    "  --interval 秒数   与 --stream 一起使用：刷新周期（默认 10 秒）\n"
    "  --elevate         通过 polkit（pkexec）请求管理员权限，由小助手程序 halvane-helper\n"
    "                    读取套接字的所属进程\n"
    "  --verbose         在标准错误上说明连接表和所属进程分别是从哪里读到的\n"
    "  --bom             输出以 UTF-8 字节顺序标记（EF BB BF）开头，某些电子表格程序需要它\n"
    "                    才能正确读取 UTF-8 的 CSV；不加 --bom 时没有该标记，输出到文件时也\n"
    "                    一样\n"
    "  --lang 语言       界面语言：zh（中文）或 en（英文）；不指定时按环境变量 LANGUAGE、\n"
    "                    LC_ALL、LC_MESSAGES、LANG 选择\n"
    "  --help            显示本说明\n";
#endif

namespace {

std::optional<double> ParsePositiveSeconds(const std::string& text) {
  const std::optional<double> value = WholeNumber<double>(text);
  // Accepts (0, 86400] seconds and rejects NaN and infinity. For example, "0.5" is kept, while "0"
  // and "90000" give none.
  if (!value || !std::isfinite(*value) || *value <= 0 || *value > 86400)
    return std::nullopt;
  return value;
}

std::optional<long> ParsePositiveCount(const std::string& text) {
  // Zero and negatives give none, as does text WholeNumber cannot read.
  const std::optional<long> value = WholeNumber<long>(text);
  if (!value || *value <= 0)
    return std::nullopt;
  return value;
}

// Reads --filter's value into `filter`; the error names every term that cannot be read and
// says what is wrong with it, on one line.
std::string ReadFilter(std::string_view text, RowFilter& filter) {
  filter = ParseRowFilter(text);
  // A filter with no errors gives an empty string, which callers treat as success.
  if (!filter.HasErrors())
    return {};
  // For example, two bad terms give `--filter: "a": e1; "b": e2`, each term cut from `text` by its
  // offset and length.
  std::string line = "--filter:";
  for (const FilterTerm& term : filter.terms)
    if (!term.Valid())
      line +=
          " \"" + VisibleText(text.substr(term.offset, term.length)) + "\": " + term.error + ";";
  // Removes the trailing ';' of the last term. At least one term is invalid here, so the line
  // always ends with one.
  line.pop_back();
  return line;
}

// What is wrong with the options taken together, or nothing.
std::string CombinationError(int formats, const CliOptions& o, bool stream, bool events,
                             const std::optional<double>& interval) {
  // Checks run in this order and the first failure wins. For example, `--csv --events` counts two
  // formats and reports that before any --watch rule.
  if (formats > 1)
    return Tr("--csv、--json、--stream 和 --events 不能同时使用");
  // Both families are off only when -4 and -6 were both given, since each clears the other family.
  if (!o.families.ipv4 && !o.families.ipv6)
    return Tr("-4 和 -6 不能同时使用");
  // Checked before ParseCliOptions sets watchSeconds from --interval for --stream, so an explicit
  // --watch is still seen here.
  if (stream && o.watchSeconds)
    return Tr("--stream 会自行刷新：请用 --interval 指定刷新周期");
  if (interval && !stream)
    return Tr("--interval 只能与 --stream 一起使用");
  if (events && !o.watchSeconds)
    return Tr("--events 只能与 --watch 一起使用");
  if (o.rounds && !o.watchSeconds && !stream)
    return Tr("--rounds 只能与 --watch 或 --stream 一起使用");
  return {};
}

}  // namespace

CliParseResult ParseCliOptions(const std::vector<std::string>& args) {
  CliParseResult result;
  CliOptions& o = result.options;
  bool csv = false, json = false, stream = false, events = false, filterGiven = false;
  std::optional<double> interval;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Whether a following argument exists for the options that take a value.
    const bool hasValue = i + 1 < args.size();
    if (arg == "--csv") {
      csv = true;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--stream") {
      stream = true;
    } else if (arg == "--events") {
      events = true;
    } else if (arg == "-4" || arg == "--ipv4") {
      // -4 keeps IPv4 by turning IPv6 off. -6 does the opposite, so the later combination check
      // can see both given.
      o.families.ipv6 = false;
    } else if (arg == "-6" || arg == "--ipv6") {
      o.families.ipv4 = false;
    } else if (arg == "--hide-local") {
      o.hideLocal = true;
    } else if (arg == "--elevate") {
      o.elevate = true;
    } else if (arg == "--verbose" || arg == "-v") {
      o.verbose = true;
    } else if (arg == "--bom") {
      o.byteOrderMark = true;
    } else if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--lang") {
      if (!hasValue) {
        result.error = TrFormat("%1 需要一个值", {arg});
        return result;
      }
      // The value is consumed even when it is rejected, because parsing stops at the error.
      o.language = LanguageOfSetting(args[++i]);
      if (!o.language) {
        result.error = TrFormat("--lang：应为 zh 或 en：%1", {VisibleText(args[i])});
        return result;
      }
    } else if (arg == "--filter") {
      if (!hasValue) {
        result.error = TrFormat("%1 需要一个值", {arg});
        return result;
      }
      // A second --filter is an error rather than replacing or merging the first.
      if (filterGiven) {
        result.error = Tr("--filter 只能给出一次：请把所有条件写在同一个值里");
        return result;
      }
      filterGiven = true;
      // `o.filter` is filled even when errors are found. The returned message stops parsing.
      result.error = ReadFilter(args[++i], o.filter);
      if (!result.error.empty())
        return result;
    } else if (arg == "--watch" || arg == "--rounds" || arg == "--interval") {
      if (!hasValue) {
        result.error = TrFormat("%1 需要一个值", {arg});
        return result;
      }
      const std::string& value = args[++i];
      if (arg == "--watch" || arg == "--interval") {
        // --watch and --interval share validation but store into different places. The --interval
        // value is kept locally until the combination check.
        std::optional<double>& seconds = arg == "--watch" ? o.watchSeconds : interval;
        seconds = ParsePositiveSeconds(value);
        if (!seconds)
          result.error = TrFormat("%1：不是有效的秒数：%2", {arg, value});
      } else {
        o.rounds = ParsePositiveCount(value);
        if (!o.rounds)
          result.error = TrFormat("--rounds：不是正整数：%1", {value});
      }
      if (!result.error.empty())
        return result;
    } else {
      result.error = TrFormat("未知选项：%1", {arg});
      return result;
    }
  }
  // The error is recorded, but the options and format are still completed below. Callers must
  // check `error` first.
  result.error = CombinationError(csv + json + stream + events, o, stream, events, interval);
  if (stream)
    o.watchSeconds = interval.value_or(kDefaultStreamSeconds);
  // When several formats were given, the error is already set; the chosen format then follows this
  // priority and is not used.
  o.format = csv      ? OutputFormat::Csv
             : json   ? OutputFormat::Json
             : stream ? OutputFormat::Stream
             : events ? OutputFormat::Events
                      : OutputFormat::Table;
  return result;
}

std::optional<UiLanguage> LanguageArgument(const std::vector<std::string>& args) {
  // Only the first --lang counts. A missing value gives none, and so does a bad one;
  // ParseCliOptions then reports the bad value.
  const auto option = std::find(args.begin(), args.end(), "--lang");
  if (option == args.end() || option + 1 == args.end())
    return std::nullopt;
  return LanguageOfSetting(*(option + 1));
}

}  // namespace halvane
