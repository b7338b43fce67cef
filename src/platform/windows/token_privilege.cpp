/*
 * Adjusts and asks about the privileges of a process token. EnableDebugPrivilege opens this
 * process's token and passes it to SetTokenPrivilege. ProcessIsElevated reads the token's
 * elevation flag.
 */
#include "platform/windows/token_privilege.h"

#include "platform/windows/owned_handle.h"

#include "platform/windows/wide_text.h"

namespace halvane {

bool SetTokenPrivilege(HANDLE token, const std::string& privilege, bool enable) {
  TOKEN_PRIVILEGES change{};
  change.PrivilegeCount = 1;
  // The UTF-8 name is converted to UTF-16 for the lookup.
  if (!LookupPrivilegeValueW(nullptr, Utf8ToWide(privilege).c_str(), &change.Privileges[0].Luid))
    return false;
  // Attributes of 0 disable the privilege.
  change.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
  DWORD returnLength = 0;
  // The previous state is not asked for, so no buffer is passed.
  AdjustTokenPrivileges(token, FALSE, &change, sizeof(change), nullptr, &returnLength);
  // The call's own result says nothing about whether the token held the privilege.
  return GetLastError() == ERROR_SUCCESS;
}

bool EnableDebugPrivilege() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token))
    return false;
  const bool enabled = SetTokenPrivilege(token, "SeDebugPrivilege", true);
  CloseHandle(token);
  return enabled;
}

bool ProcessIsElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
    return false;
  // The token is given to OwnedHandle for the rest of the call.
  const OwnedHandle owned(token);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  // A failed query gives false, the same as a token that is not elevated.
  return GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation), &size) &&
         elevation.TokenIsElevated != 0;
}

}  // namespace halvane
