/*
 * Reads an environment variable through the wide-character API and returns it as UTF-8.
 */
#include "platform/windows/environment_variable.h"

#include <windows.h>

#include "platform/windows/wide_text.h"

namespace halvane {

std::optional<std::string> EnvironmentVariable(const char* name) {
  const std::wstring wideName = Utf8ToWide(name);
  const DWORD size = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
  if (size == 0)
    return std::nullopt;
  std::wstring value(size, L'\0');
  // The first call counted the terminating null; this call returns the length without it, which
  // the resize keeps.
  value.resize(GetEnvironmentVariableW(wideName.c_str(), value.data(), size));
  return WideToUtf8(value);
}

}  // namespace halvane
