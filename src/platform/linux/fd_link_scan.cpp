#include "platform/linux/fd_link_scan.h"

#include "platform/linux/resource_error.h"
#include "platform/linux/unique_fd.h"
#include "snapshot/whole_number.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace halvane {
namespace {

constexpr std::string_view kSocketLinkPrefix = "socket:[";
// Descriptors read in one go by one thread; a process with more is split into slices of this
// many, which either thread may take.
constexpr std::size_t kLinksPerSlice = 1024;
// getdents64 fills this much per call: a /proc/[pid]/fd entry takes 24-32 bytes.
constexpr std::size_t kDirBufferSize = 128 * 1024;
// A link target longer than this is no socket.
constexpr std::size_t kLinkBufferSize = 64;

bool IsRefusal(int error) {
  return error == EACCES || error == EPERM;
}

// The descriptor directory below the open proc directory: <pid>/fd, or with a task ID
// <pid>/task/<tid>/fd; -1 when it cannot be opened.
int OpenFdDirectory(int procFd, std::uint32_t pid, std::uint32_t tid) {
  char path[48];
  if (tid == 0) {
    std::snprintf(path, sizeof path, "%u/fd", pid);
  } else {
    std::snprintf(path, sizeof path, "%u/task/%u/fd", pid, tid);
  }
  return ::openat(procFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Whether the open directory is a proc file system in which process 1, which every PID
// namespace has, cannot be seen: a mount with hidepid=invisible shows each account only its
// own processes.
bool HidesProcessOne(int procFd) {
  struct statfs info {};
  if (::fstatfs(procFd, &info) != 0 || info.f_type != PROC_SUPER_MAGIC)
    return false;
  return ::faccessat(procFd, "1", F_OK, 0) != 0 && errno == ENOENT;
}

// The processes below the proc directory, in directory order.
std::vector<std::uint32_t> ListProcesses(int procFd) {
  std::vector<std::uint32_t> pids;
  const int fd = ::openat(procFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    ThrowIfOutOfResources(errno);  // no process listed: not the same as none
    return pids;
  }
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    ::close(fd);
    ThrowIfOutOfResources(error);
    return pids;
  }
  while (const dirent* entry = ::readdir(dir)) {
    if (const auto pid = WholeNumber<std::uint32_t>(entry->d_name)) {
      pids.push_back(*pid);
    }
  }
  ::closedir(dir);
  return pids;
}

// Hands every entry of an open directory to `visit`, read in chunks of the buffer's size.
template <typename Visit>
void ForEachEntry(int dirFd, std::vector<char>& buffer, Visit visit) {
  for (;;) {
    const ssize_t filled = ::getdents64(dirFd, buffer.data(), buffer.size());
    if (filled <= 0) {
      return;
    }
    for (ssize_t at = 0; at < filled;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer.data() + at);
      at += entry->d_reclen;
      visit(*entry);
    }
  }
}

// The names of the links in an open descriptor directory, each ended by a 0 byte.
std::string ListLinkNames(int dirFd, std::vector<char>& buffer) {
  std::string names;
  ForEachEntry(dirFd, buffer, [&](const dirent64& entry) {
    if (entry.d_name[0] != '.' && (entry.d_type == DT_LNK || entry.d_type == DT_UNKNOWN)) {
      names.append(entry.d_name).push_back('\0');
    }
  });
  return names;
}

// The tasks of the process beside its main thread (whose ID is the process's), in directory
// order; none when <pid>/task cannot be read.
std::vector<std::uint32_t> ListOtherTasks(int procFd, std::uint32_t pid, std::vector<char>& buffer,
                                          int& error) {
  std::vector<std::uint32_t> tids;
  char path[32];
  std::snprintf(path, sizeof path, "%u/task", pid);
  const UniqueFd dir(::openat(procFd, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) {
    error = errno;
    return tids;
  }
  ForEachEntry(dir.get(), buffer, [&](const dirent64& entry) {
    const std::optional<std::uint32_t> tid = WholeNumber<std::uint32_t>(entry.d_name);
    if (tid && *tid != pid) {
      tids.push_back(*tid);
    }
  });
  return tids;
}

// Reads the links named in `names` (each ended by a 0 byte) and keeps those to sockets. Gives
// the errno of a link refused for lack of rights, else 0; links that vanished meanwhile are no
// loss.
int ReadSocketLinks(int dirFd, std::string_view names, std::uint32_t pid,
                    std::vector<SocketHolding>& found) {
  int refusal = 0;
  for (std::size_t at = 0; at < names.size();) {
    const char* name = names.data() + at;
    at = names.find('\0', at) + 1;
    char target[kLinkBufferSize];
    const ssize_t length = ::readlinkat(dirFd, name, target, sizeof target);
    if (length < 0 && IsRefusal(errno)) {
      refusal = errno;
    }
    if (length <= 0 || static_cast<std::size_t>(length) == sizeof target) {
      continue;
    }
    if (const auto inode = SocketInodeOfLink({target, static_cast<std::size_t>(length)})) {
      found.push_back({*inode, pid});
    }
  }
  return refusal;
}

// The descriptors of one process as one directory lists them.
struct DescriptorListing {
  UniqueFd dir;
  std::uint32_t tid = 0;  // 0: the process's own directory <pid>/fd; else task <tid>'s
  std::string names;      // each ended by a 0 byte
  int error = 0;          // why the directory could not be opened (errno), 0 if it was
};

// Where the slice after `from` names begins: `kLinksPerSlice` names on.
std::size_t SliceEnd(std::string_view names, std::size_t from) {
  std::size_t at = from;
  for (std::size_t i = 0; i < kLinksPerSlice && at < names.size(); ++i) {
    at = names.find('\0', at) + 1;
  }
  return at;
}

}  // namespace

std::optional<std::uint64_t> SocketInodeOfLink(std::string_view target) {
  if (!target.starts_with(kSocketLinkPrefix) || !target.ends_with(']')) {
    return std::nullopt;
  }
  target.remove_prefix(kSocketLinkPrefix.size());
  target.remove_suffix(1);
  return WholeNumber<std::uint64_t>(target);
}

// The shared state of one pass: processes not yet listed, slices not yet read, and how many
// listings are under way (each may still add slices).
class FdLinkScan::Work {
 public:
  Work(int procFd, std::vector<std::uint32_t> pids) : procFd_(procFd), pids_(std::move(pids)) {}

  void StartHelper() {
    if (std::thread::hardware_concurrency() == 1) {
      return;
    }
    try {
      helper_ = std::thread([this] { Run(helperFound_); });
    } catch (const std::system_error&) {
      // No second thread: the caller does the whole pass in Finish.
    }
  }

  std::vector<SocketHolding> Finish() {
    std::vector<SocketHolding> found;
    Run(found);
    if (helper_.joinable()) {
      helper_.join();
    }
    if (found.empty()) {
      return std::move(helperFound_);
    }
    found.insert(found.end(), helperFound_.begin(), helperFound_.end());
    helperFound_.clear();
    return found;
  }

  // Drops what is left undone and waits for the helper.
  void Abandon() {
    {
      const std::lock_guard lock(mutex_);
      nextPid_ = pids_.size();
      slices_.clear();
    }
    changed_.notify_all();
    if (helper_.joinable()) {
      helper_.join();
    }
  }

  // Whether a descriptor directory or link was refused for lack of rights so far.
  bool Refused() const { return refused_.load(std::memory_order_relaxed); }
  // The errno of a directory that could not be opened for lack of descriptors or memory, 0 if
  // none: the pass missed owners it had the rights to see.
  int ResourceError() const { return resourceError_.load(std::memory_order_relaxed); }

 private:
  struct Slice {
    std::uint32_t pid = 0;
    std::uint32_t tid = 0;  // the task whose directory listed the names; 0 for the process's
    std::string names;      // each ended by a 0 byte
  };

  // Notes why a directory or link could not be read; a process that vanished is no failure.
  void NoteFailure(int error) {
    if (IsRefusal(error))
      refused_.store(true, std::memory_order_relaxed);
    else if (IsOutOfResources(error))
      resourceError_.store(error, std::memory_order_relaxed);
  }

  // Lists processes while there are any, then reads slices, until nothing is left and no
  // listing that could add slices is under way.
  void Run(std::vector<SocketHolding>& found) {
    std::vector<char> buffer(kDirBufferSize);
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock,
                    [&] { return nextPid_ < pids_.size() || !slices_.empty() || listing_ == 0; });
      if (nextPid_ < pids_.size()) {
        const std::uint32_t pid = pids_[nextPid_++];
        ++listing_;
        lock.unlock();
        ScanProcess(pid, buffer, found);
        lock.lock();
        if (--listing_ == 0) {
          changed_.notify_all();
        }
      } else if (!slices_.empty()) {
        Slice slice = std::move(slices_.front());
        slices_.pop_front();
        lock.unlock();
        ReadSlice(slice, found);
        lock.lock();
      } else {
        return;
      }
    }
  }

  void ReadSlice(const Slice& slice, std::vector<SocketHolding>& found) {
    const UniqueFd dir(OpenFdDirectory(procFd_, slice.pid, slice.tid));
    if (dir.get() < 0) {
      NoteFailure(errno);
      return;
    }
    NoteFailure(ReadSocketLinks(dir.get(), slice.names, slice.pid, found));
  }

  // Lists the process's descriptors, hands all but the first slice to whichever thread is
  // free, and reads the first slice at once.
  void ScanProcess(std::uint32_t pid, std::vector<char>& buffer,
                   std::vector<SocketHolding>& found) {
    const DescriptorListing listing = ListDescriptors(pid, buffer);
    const std::string_view all(listing.names);
    if (all.empty()) {
      return;
    }
    const std::size_t firstEnd = SliceEnd(all, 0);
    if (firstEnd < all.size()) {
      {
        const std::lock_guard lock(mutex_);
        for (std::size_t from = firstEnd; from < all.size();) {
          const std::size_t to = SliceEnd(all, from);
          slices_.push_back({pid, listing.tid, std::string(all.substr(from, to - from))});
          from = to;
        }
      }
      changed_.notify_all();
    }
    NoteFailure(ReadSocketLinks(listing.dir.get(), all.substr(0, firstEnd), pid, found));
  }

  // The descriptors of the process. Its own directory lists none when its main thread has
  // exited while other threads run on (it is then empty, or refused even to the owner): the
  // first of its other tasks that lists any stands for it. A refusal is noted unless such a
  // task was found; the tasks are looked at only when the process's own directory listed
  // nothing, so the pass costs no more for every other process.
  DescriptorListing ListDescriptors(std::uint32_t pid, std::vector<char>& buffer) {
    DescriptorListing own = ListDirectory(pid, 0, buffer);
    if (!own.names.empty()) {
      return own;
    }
    int error = own.error;
    int tasksError = 0;
    for (const std::uint32_t tid : ListOtherTasks(procFd_, pid, buffer, tasksError)) {
      DescriptorListing ofTask = ListDirectory(pid, tid, buffer);
      if (!ofTask.names.empty()) {
        return ofTask;
      }
      if (IsRefusal(ofTask.error) || IsOutOfResources(ofTask.error)) {
        error = ofTask.error;  // the other tasks have the same owner and limits
        break;
      }
    }
    NoteFailure(error);
    NoteFailure(tasksError);
    return {};
  }

  // One descriptor directory: the process's own with task ID 0, else the task's.
  DescriptorListing ListDirectory(std::uint32_t pid, std::uint32_t tid,
                                  std::vector<char>& buffer) const {
    DescriptorListing listing;
    listing.tid = tid;
    const int fd = OpenFdDirectory(procFd_, pid, tid);
    if (fd < 0) {
      listing.error = errno;
      return listing;
    }
    listing.dir = UniqueFd(fd);
    listing.names = ListLinkNames(fd, buffer);
    return listing;
  }

  const int procFd_;
  const std::vector<std::uint32_t> pids_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t nextPid_ = 0;
  std::deque<Slice> slices_;
  int listing_ = 0;
  std::atomic<bool> refused_{false};
  std::atomic<int> resourceError_{0};
  std::vector<SocketHolding> helperFound_;
  std::thread helper_;
};

FdLinkScan::FdLinkScan(const std::string& procRoot)
    : procFd_(::open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (procFd_ < 0) {
    const int error = errno;
    ThrowIfOutOfResources(error);  // no owner could be read: not the same as none
    rootRefused_ = IsRefusal(error);
    return;
  }
  hidesOthers_ = HidesProcessOne(procFd_);
  work_ = std::make_unique<Work>(procFd_, ListProcesses(procFd_));
  work_->StartHelper();
}

FdLinkScan::~FdLinkScan() {
  if (work_) {
    work_->Abandon();
  }
  if (procFd_ >= 0) {
    ::close(procFd_);
  }
}

bool FdLinkScan::Complete() const {
  return !rootRefused_ && !(work_ && work_->Refused());
}

std::vector<SocketHolding> FdLinkScan::Finish() {
  if (!work_) {
    return {};
  }
  std::vector<SocketHolding> found = work_->Finish();
  // Owners missed for lack of descriptors would make a list that looks complete.
  ThrowIfOutOfResources(work_->ResourceError());
  return found;
}

}  // namespace halvane
