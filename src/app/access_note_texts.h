#pragma once

namespace halvane {

// Beside the counter sentence while the program sees only what the user's own account may.
inline constexpr const char* kOwnViewNote = "（无管理员权限）";
inline constexpr const char* kOwnViewExplanation =
    "未获得管理员权限：其他账户的连接只显示所属账户，看不到程序，也不能结束其进程。";

}  // namespace halvane
