#pragma once

namespace halvane {

// Beside the counter sentence while the program sees only what the user's own account may.
inline constexpr const char* kOwnViewNote = "（无管理员权限）";
inline constexpr const char* kOwnViewExplanation =
    "未获得管理员权限：其他账户的连接只显示所属账户，看不到程序，也不能结束其进程。";

// Why asking for the rights gave none, added to the explanation.
inline constexpr const char* kNoHelperProblem = "找不到 pkexec 或特权助手程序，无法请求权限。";
inline constexpr const char* kPolkitNotRunning = "polkit 没有运行，无法请求权限。";
inline constexpr const char* kPolkitRefused =
    "polkit 没有给出权限：请求被拒绝或取消，或没有运行身份验证代理。";

}  // namespace halvane
