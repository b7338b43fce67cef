#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/fd_link_scan.h"
#include "platform/linux/inode_map.h"

namespace halvane {

// Which process owns each socket, from one pass over the open files of every process.
class SocketOwnerIndex {
 public:
  // Reads the links <procRoot>/[pid]/fd/N whose target is "socket:[inode]". A socket held by
  // several processes (a forked server, a passed descriptor) belongs to the holder whose parent
  // (PPid of <procRoot>/[pid]/stat) does not hold it, the lowest PID among several such.
  // Processes that vanish or cannot be read during the pass are skipped; Complete says whether
  // any could not be read for lack of rights.
  static SocketOwnerIndex Scan(const std::string& procRoot);

  // The same from a pass already under way (see FdLinkScan): waits for it and settles the
  // owners.
  static SocketOwnerIndex Collect(FdLinkScan& scan);

  // The same from the holdings another pass found (the BPF iterator's), a process listed once
  // per descriptor: the PPid of the holders of a shared socket is read below the open proc
  // directory `procFd`. `complete`: whether that pass saw every process.
  static SocketOwnerIndex Settle(const std::vector<SocketHolding>& holdings, int procFd,
                                 bool complete);

  // Rebuilds an index from what Owners and Complete of another gave, one made by a process
  // that may read every other's descriptors: each inode with its owner, the first pair kept
  // when an inode comes twice.
  static SocketOwnerIndex FromOwners(const std::vector<SocketHolding>& owners, bool complete);

  // The owner's PID; 0 when no process holds the socket (time-wait, request sockets, sockets
  // held only by the kernel).
  std::uint32_t OwnerOf(std::uint64_t inode) const;
  // Whether some process holds the socket.
  bool Knows(std::uint64_t inode) const { return owners_.Contains(inode); }
  std::size_t size() const { return owners_.size(); }

  // Whether the pass read the descriptors of every process. When it did not, a socket no process
  // holds may belong to a process the pass could not read, rather than to none.
  bool Complete() const { return complete_; }

  // Whether a socket of account `uid` that no process holds may belong to a process the pass
  // did not see: the pass was refused some process, or the proc file system hid the other
  // accounts' processes from the account that made it.
  bool MayHideOwnerOf(std::uint32_t uid) const {
    return !complete_ || (onlyAccount_ && *onlyAccount_ != uid);
  }

  // Every socket some process holds, with its owner, in no particular order.
  std::vector<SocketHolding> Owners() const;

  // Whether the pass saw a TCP socket that is bound but neither listens nor connects; none when
  // the pass cannot tell (only the BPF iterator's can).
  std::optional<bool> SawBoundOnlyTcpSockets() const { return sawBoundOnlyTcp_; }
  void NoteBoundOnlyTcpSockets(bool seen) { sawBoundOnlyTcp_ = seen; }

 private:
  InodeMap owners_;
  bool complete_ = true;
  std::optional<std::uint32_t> onlyAccount_;  // the pass saw only this account's processes
  std::optional<bool> sawBoundOnlyTcp_;
};

}  // namespace halvane
