#pragma once

namespace halvane {

// The texts of a remote host's window and of opening one.
inline constexpr const char* kRemoteHostCaption = "远程主机…";  // the item of the "选项" menu
inline constexpr const char* kRemoteHostPrompt =
    "SSH 目标（user@host、host 或 ~/.ssh/config 中的名称）：";
// The button that gives up asking for a destination, where the toolkit has none of its own.
inline constexpr const char* kCancelCaption = "取消";
inline constexpr const char* kDestinationEmpty = "请输入 SSH 目标。";
inline constexpr const char* kDestinationOption = "SSH 目标不能以“-”开头。";
inline constexpr const char* kDestinationSpace = "SSH 目标不能含有空白或控制字符。";
inline constexpr const char* kDestinationCharacter =
    "SSH 目标只能含有字母、数字和 . _ - @ : [ ] 这些字符。";
inline constexpr const char* kDestinationShape = "SSH 目标的格式不对：应为 user@host 或 host。";
inline constexpr const char* kDestinationTooLong = "SSH 目标太长。";
// The line of the top panel while the link is not streaming; "%1" is the host.
inline constexpr const char* kLinkConnecting = "正在连接 %1…";
inline constexpr const char* kLinkLost = "与 %1 的连接已断开";
// The same with what ssh said last ("%2").
inline constexpr const char* kLinkLostBecause = "与 %1 的连接已断开：%2";
// The host sends faster than its lines are read: the link ends.
inline constexpr const char* kLinkTooFast =
    "远程主机发送数据的速度超过了读取的速度，已停止读取数据流";
inline constexpr const char* kReconnectCaption = "重新连接";
// Why a command that acts on this machine is not offered for a remote host's row.
inline constexpr const char* kRemoteRowCommandNote = "远程主机上的进程：此命令只能作用于本机的进程";

}  // namespace halvane
