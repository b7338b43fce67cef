/*
 * Gets a process's program path from QueryFullProcessImageNameW, growing the buffer while the
 * system reports it too small; the PID form opens the process and closes it through OwnedHandle.
 */
#include "platform/windows/process_path.h"

#include "platform/windows/owned_handle.h"
#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

constexpr DWORD kFirstPathBuffer = MAX_PATH;
constexpr DWORD kLongestPath = 32768;  // the longest path the system knows, with its NUL
}  // namespace

std::string ProcessImagePath(HANDLE process) {
  // Doubles from MAX_PATH: 260, 520 and so on up to 16640, which is seven tries, since 33280
  // passes kLongestPath.
  for (DWORD capacity = kFirstPathBuffer; capacity <= kLongestPath; capacity *= 2) {
    std::wstring path(capacity, L'\0');
    DWORD length = capacity;
    if (QueryFullProcessImageNameW(process, 0, path.data(), &length))
      return WideToUtf8(std::wstring_view(path.data(), length));
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER)
      return {};
  }
  return {};
}

std::string ProcessPathByPid(std::uint32_t pid) {
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  return process.get() == nullptr ? std::string() : ProcessImagePath(process.get());
}

}  // namespace halvane
