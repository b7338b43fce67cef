#include "platform/windows/process_terminate.h"

#include "platform/windows/owned_handle.h"
#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

constexpr DWORD kEndAndQueryAccess = PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION;
constexpr DWORD kFirstPathBuffer = MAX_PATH;
constexpr DWORD kLongestPath = 32768;  // the longest path the system knows, with its NUL
}  // namespace

std::string ProcessImagePath(HANDLE process) {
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

bool SamePathText(const std::string& left, const std::string& right) {
  const std::wstring wideLeft = Utf8ToWide(left);
  const std::wstring wideRight = Utf8ToWide(right);
  return CompareStringOrdinal(wideLeft.c_str(), static_cast<int>(wideLeft.size()),
                              wideRight.c_str(), static_cast<int>(wideRight.size()),
                              TRUE) == CSTR_EQUAL;
}

std::uint64_t ProcessCreationTime(HANDLE process) {
  FILETIME created{}, exited{}, kernel{}, user{};
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
    return 0;
  return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

std::uint64_t ProcessCreationTimeByPid(std::uint32_t pid) {
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  return process.get() == nullptr ? 0 : ProcessCreationTime(process.get());
}

bool EndProcessRunning(std::uint32_t pid, const std::string& expectedExePath,
                       std::uint64_t creationTime) {
  const OwnedHandle process(OpenProcess(kEndAndQueryAccess, FALSE, pid));
  if (process.get() == nullptr)
    return false;
  // The row was read a while ago: the PID may belong to another process by now, even one of the
  // same program.
  const std::string running = ProcessImagePath(process.get());
  if (expectedExePath.empty() || running.empty() || !SamePathText(running, expectedExePath))
    return false;
  if (creationTime == 0 || ProcessCreationTime(process.get()) != creationTime)
    return false;
  // Whether the system obeys is not reported: the list's refresh shows it.
  ::TerminateProcess(process.get(), 0);
  return true;
}

}  // namespace halvane
