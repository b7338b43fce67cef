#include "platform/windows/windows_file_store.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

// An open file handle, closed when it goes unless Close closed it before.
class FileHandle {
 public:
  explicit FileHandle(HANDLE handle) : handle_(handle) {}
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { Close(); }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() { return !valid() || CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

 private:
  HANDLE handle_;
};

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A name that is a reparse point is opened as itself, never what it points to.
constexpr DWORD kNoReparse = FILE_FLAG_OPEN_REPARSE_POINT;

// A file that did not exist, with these attributes and flags; a taken name fails.
HANDLE CreateNew(const std::wstring& path, DWORD attributes) {
  return CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                     attributes | kNoReparse, nullptr);
}

// A new, empty file of that name, open for writing. Only a file this call creates is opened: a
// name already taken (a file an interrupted write left, a link someone planted) is deleted
// first, which deletes the name alone, never what a link points to.
HANDLE CreateNewFile(const std::wstring& path) {
  const HANDLE handle = CreateNew(path, FILE_ATTRIBUTE_NORMAL);
  if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS ||
      !DeleteFileW(path.c_str()))
    return handle;
  return CreateNew(path, FILE_ATTRIBUTE_NORMAL);
}

bool WriteToDisk(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return FlushFileBuffers(file) != 0;
}

// A file on disk that is no folder and no link (symbolic link, junction): a reparse point that
// names another file. Other reparse points (deduplicated or cloud files) hold their own data.
bool IsPlainFile(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (GetFileType(file) != FILE_TYPE_DISK ||
      !GetFileInformationByHandleEx(file, FileAttributeTagInfo, &info, sizeof info) ||
      (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return false;
  return (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
         !IsReparseTagNameSurrogate(info.ReparseTag);
}

// A folder on disk that is itself no link (symbolic link, junction), opened as the name itself.
bool IsPlainFolder(const std::wstring& folder) {
  const FileHandle handle(CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | kNoReparse,
                                      nullptr));
  FILE_ATTRIBUTE_TAG_INFO info{};
  if (!handle.valid() ||
      !GetFileInformationByHandleEx(handle.get(), FileAttributeTagInfo, &info, sizeof info) ||
      (info.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
    return false;
  return (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 ||
         !IsReparseTagNameSurrogate(info.ReparseTag);
}

// A probe name in the folder that no one is likely to have taken: this process's ID and a count.
std::wstring ProbeName(const std::wstring& folder, unsigned attempt) {
  std::wstring name = folder;
  if (!name.empty() && name.back() != L'\\' && name.back() != L'/')
    name += L'\\';
  return name + L".Netrova.ini.probe." + std::to_wstring(GetCurrentProcessId()) + L"." +
         std::to_wstring(GetTickCount()) + L"." + std::to_wstring(attempt);
}

}  // namespace

std::optional<std::string> WindowsFileStore::Read(const std::string& path) {
  const FileHandle file(CreateFileW(Utf8ToWide(path).c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | kNoReparse, nullptr));
  if (!file.valid() || !IsPlainFile(file.get()))
    return std::nullopt;
  std::string text;
  char chunk[16 * 1024];
  for (;;) {
    DWORD got = 0;
    if (!::ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr))
      return std::nullopt;
    if (got == 0)
      return text;
    text.append(chunk, got);
  }
}

bool WindowsFileStore::Replace(const std::string& path, std::string_view bytes) {
  const std::wstring target = Utf8ToWide(path);
  const std::wstring temporary = Utf8ToWide(path + std::string(kTemporaryFileSuffix));
  FileHandle file(CreateNewFile(temporary));
  if (!file.valid())
    return false;
  const bool written = WriteToDisk(file.get(), bytes) && file.Close();
  if (!written || !MoveFileExW(temporary.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(temporary.c_str());
    return false;
  }
  return true;
}

bool WindowsFileStore::CanCreateIn(const std::string& directory) {
  if (directory.empty())
    return false;
  const std::wstring folder = Utf8ToWide(directory);
  if (!IsPlainFolder(folder))
    return false;
  for (unsigned attempt = 0; attempt < 8; ++attempt) {
    const std::wstring name = ProbeName(folder, attempt);
    FileHandle probe(CreateNew(name, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE));
    if (probe.valid()) {
      probe.Close();
      // The probe went with its handle; where the file system ignored that, it goes now (the
      // name is the probe itself: CreateNew made it, and it is no link).
      if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES)
        DeleteFileW(name.c_str());
      return true;
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
      return false;
  }
  return false;
}

}  // namespace halvane
