#include "platform/windows/process_terminate.h"

#include <optional>

#include "platform/windows/owned_handle.h"
#include "platform/windows/process_path.h"
#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

constexpr DWORD kEndAndQueryAccess = PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION;

// Which file a path names, two ways that every name of the file shares (a long or short name, a
// substituted drive): its volume and its index on that volume, and the final path the system
// resolves it to. Nothing when the file cannot be opened; it is opened for its attributes alone.
struct FileIdentity {
  DWORD volume = 0;
  DWORD indexHigh = 0;
  DWORD indexLow = 0;
  std::string finalPath;
};

std::string FinalPathOf(HANDLE file) {
  std::wstring path(MAX_PATH, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    const DWORD length =
        GetFinalPathNameByHandleW(file, path.data(), static_cast<DWORD>(path.size()), 0);
    if (length == 0)
      return {};
    if (length < path.size())
      return WideToUtf8(std::wstring_view(path.data(), length));
    path.assign(length + 1, L'\0');
  }
  return {};
}

std::optional<FileIdentity> IdentityOfFile(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  if (wide.empty())
    return std::nullopt;
  const HANDLE opened = CreateFileW(wide.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (opened == INVALID_HANDLE_VALUE)
    return std::nullopt;
  const OwnedHandle file(opened);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.get(), &info))
    return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow,
                      FinalPathOf(file.get())};
}

// One file: the same volume and index, or the same final path (a system that numbers the
// volume by drive letter still resolves a substituted drive to one path).
bool SameFile(const FileIdentity& left, const FileIdentity& right) {
  if (left.volume == right.volume && left.indexHigh == right.indexHigh &&
      left.indexLow == right.indexLow)
    return true;
  return !left.finalPath.empty() && SamePathText(left.finalPath, right.finalPath);
}

}  // namespace

bool SamePathText(const std::string& left, const std::string& right) {
  const std::wstring wideLeft = Utf8ToWide(left);
  const std::wstring wideRight = Utf8ToWide(right);
  return CompareStringOrdinal(wideLeft.c_str(), static_cast<int>(wideLeft.size()),
                              wideRight.c_str(), static_cast<int>(wideRight.size()),
                              TRUE) == CSTR_EQUAL;
}

bool SameProgramFile(const std::string& running, const std::string& expected) {
  if (running.empty() || expected.empty())
    return false;
  const std::optional<FileIdentity> runningFile = IdentityOfFile(running);
  const std::optional<FileIdentity> expectedFile = IdentityOfFile(expected);
  if (runningFile && expectedFile)
    return SameFile(*runningFile, *expectedFile);
  // A file gone since the row was read (or one that cannot be opened) is known by its name.
  return !runningFile && !expectedFile && SamePathText(running, expected);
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
  if (!SameProgramFile(running, expectedExePath))
    return false;
  if (creationTime == 0 || ProcessCreationTime(process.get()) != creationTime)
    return false;
  // Whether the system obeys is not reported: the list's refresh shows it.
  ::TerminateProcess(process.get(), 0);
  return true;
}

}  // namespace halvane
