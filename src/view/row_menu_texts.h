#pragma once

namespace halvane {

// The row menu's item that closes the connection, and why it is disabled when it is (its
// tooltip).
inline constexpr const char* kCloseConnectionCaption = "关闭连接";
inline constexpr const char* kCloseConnectionKeyText = "Ctrl+Del";  // where a menu writes keys
inline constexpr const char* kCloseBlockedNotOpen =
    "只能关闭已建立或正在建立、关闭中的TCP连接（不含监听和TIME_WAIT）。";
inline constexpr const char* kCloseBlockedNoRights = "未获得管理员权限，不能关闭连接。";
inline constexpr const char* kCloseBlockedIpv6 = "本系统不能关闭IPv6连接。";
inline constexpr const char* kCloseBlockedRemote = "远程主机上的连接：只能关闭本机的连接。";

}  // namespace halvane
