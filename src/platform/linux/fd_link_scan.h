#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// One open descriptor on a socket: process `pid` holds socket `inode`.
struct SocketHolding {
  std::uint64_t inode = 0;
  std::uint32_t pid = 0;
  friend bool operator==(const SocketHolding&, const SocketHolding&) = default;
};

// The inode of a link target "socket:[12345]"; none for any other target.
std::optional<std::uint64_t> SocketInodeOfLink(std::string_view target);

// One pass over the links <procRoot>/[pid]/fd/N of every process, collecting those that name a
// socket. The pass is shared by two threads: the constructor lists the processes and starts a
// helper thread on them, so the caller can do other work meanwhile (the table dump); Finish
// lends the calling thread to what is left. A process with many descriptors is split into
// slices, so one huge server keeps both threads busy too. Processes that vanish or cannot be
// read are skipped; Complete says whether any was refused for lack of rights. A process whose
// own descriptor directory lists nothing (its main thread has exited while other threads run)
// is read through the directory of one of its other tasks, <procRoot>/[pid]/task/[tid]/fd.
// Without a helper thread (one core, or none could be started) Finish does the whole pass.
class FdLinkScan {
 public:
  explicit FdLinkScan(const std::string& procRoot);
  FdLinkScan(const FdLinkScan&) = delete;
  FdLinkScan& operator=(const FdLinkScan&) = delete;
  ~FdLinkScan();

  // Every holding found, in no particular order; a second call gives nothing. Throws
  // std::system_error when a directory could not be opened for lack of descriptors or memory:
  // owners missed that way are not owners the pass was refused.
  std::vector<SocketHolding> Finish();

  // After Finish: whether the pass saw the descriptors of every process, that is, no
  // descriptor directory or link (nor <procRoot> itself) was refused for lack of rights.
  // Processes that vanished during the pass do not count.
  bool Complete() const;

  // Whether <procRoot> is a proc file system that hides other accounts' processes from this
  // one (mounted with hidepid=invisible): their sockets then have holders the pass never saw,
  // though nothing was refused.
  bool HidesOtherAccounts() const { return hidesOthers_; }

  // The open <procRoot> directory, or -1 when it cannot be opened.
  int procFd() const { return procFd_; }

 private:
  class Work;

  int procFd_ = -1;
  bool rootRefused_ = false;
  bool hidesOthers_ = false;
  std::unique_ptr<Work> work_;
};

}  // namespace halvane
