#pragma once

namespace halvane {

// The question before "关闭连接" acts, and the message when it could not.
inline constexpr const char* kMsgConfirmCloseConnection =
    "关闭连接会立即中断该连接上的通信，程序可能因此出错，仍要关闭?";
inline constexpr const char* kMsgCannotCloseConnection = "无法关闭连接!";
// polkit did not allow org.halvane.close-connection.
inline constexpr const char* kMsgCloseNotAllowed = "管理员未允许关闭此连接。";

}  // namespace halvane
