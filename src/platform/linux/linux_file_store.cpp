#include "platform/linux/linux_file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <span>
#include <utility>

#include "platform/linux/stream_io.h"

namespace halvane {
namespace {

// An open descriptor, closed when it goes unless Close closed it before.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  // False when closing reports an error: what was written may not have been kept.
  bool Close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// A path cut at its last '/': the folder and the file's name in it.
struct FolderAndName {
  std::string folder;
  std::string name;
};

std::optional<FolderAndName> SplitPath(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  FolderAndName parts;
  if (slash == std::string::npos) {
    parts = {".", path};
  } else {
    parts = {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
  }
  if (parts.name.empty() || parts.name == "." || parts.name == "..")
    return std::nullopt;
  return parts;
}

// A new, empty file of that name in the folder, open for writing; -1 when none can be made.
// Only a file this call creates is opened, never through a link: a name already taken (a file
// an interrupted write left, a link someone planted) is removed first, which removes the name
// alone, never what a link points to.
int CreateNewFile(int folderFd, const std::string& name) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
  const int fd = ::openat(folderFd, name.c_str(), kFlags, 0666);
  if (fd >= 0 || errno != EEXIST || ::unlinkat(folderFd, name.c_str(), 0) != 0)
    return fd;
  return ::openat(folderFd, name.c_str(), kFlags, 0666);
}

// Gives the open new file the access rights of the regular file `name` it is to replace; a
// missing file or a link leaves the new file's own (0666 less the umask).
void TakeAccessRightsOf(int folderFd, const std::string& name, int fd) {
  struct stat old {};
  if (::fstatat(folderFd, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode))
    static_cast<void>(::fchmod(fd, old.st_mode & 0777));
}

bool WriteToDisk(int fd, std::string_view bytes) {
  const std::span<const char> text(bytes.data(), bytes.size());
  return WriteFully(fd, std::as_bytes(text)) && ::fsync(fd) == 0;
}

}  // namespace

std::optional<std::string> LinuxFileStore::Read(const std::string& path) {
  const Descriptor file(
      ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat status {};
  if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return std::nullopt;
  std::string text;
  char chunk[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return std::nullopt;
    if (got == 0)
      return text;
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

bool LinuxFileStore::Replace(const std::string& path, std::string_view bytes) {
  const std::optional<FolderAndName> parts = SplitPath(path);
  if (!parts)
    return false;
  const Descriptor folder(::open(parts->folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0)
    return false;
  const std::string temporary = parts->name + std::string(kTemporaryFileSuffix);
  Descriptor file(CreateNewFile(folder.get(), temporary));
  if (file.get() < 0)
    return false;
  TakeAccessRightsOf(folder.get(), parts->name, file.get());
  const bool written = WriteToDisk(file.get(), bytes) && file.Close();
  if (!written ||
      ::renameat(folder.get(), temporary.c_str(), folder.get(), parts->name.c_str()) != 0) {
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return false;
  }
  ::fsync(folder.get());  // the rename reaches the disk too
  return true;
}

bool LinuxFileStore::CanCreateIn(const std::string& directory) {
  struct stat status {};
  return !directory.empty() && ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         ::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace halvane
