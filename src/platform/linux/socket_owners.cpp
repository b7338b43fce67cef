/*
 * Builds a SocketOwnerIndex from (inode, pid) holdings. Settle keeps the first pid seen for each
 * inode in an InodeMap; when another pid holds the same inode, SharedSockets records both. Once
 * every holding is in, SharedSockets reads each holder's parent from <proc>/pid/stat and writes
 * back the chosen owner. Scan and Collect feed Settle from an FdLinkScan, the BPF iterator's
 * holdings come to Settle directly, and FromOwners takes pairs as already settled. Parents are
 * cached per pid for one Settle.
 */
#include "platform/linux/socket_owners.h"

#include "snapshot/whole_number.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace halvane {
namespace {

// The PPid field of a stat line "pid (comm) state ppid ..."; comm may hold spaces and ')'.
std::optional<std::uint32_t> ParentOfStatLine(std::string_view stat) {
  // The last ')' ends comm even if comm contains ')': in "42 (a) b) S 7 ..." the rest is " S 7
  // ...", so the state is S and the PPid is 7.
  const std::size_t commEnd = stat.rfind(')');
  if (commEnd == std::string_view::npos) {
    return std::nullopt;
  }
  std::string_view rest = stat.substr(commEnd + 1);
  const std::size_t state = rest.find_first_not_of(' ');
  if (state == std::string_view::npos) {
    return std::nullopt;
  }
  // Drops the spaces and the one-character state field.
  rest.remove_prefix(state + 1);
  const std::size_t ppid = rest.find_first_not_of(' ');
  if (ppid == std::string_view::npos) {
    return std::nullopt;
  }
  rest.remove_prefix(ppid);
  return WholeNumber<std::uint32_t>(rest.substr(0, rest.find(' ')));
}

// Settles who owns the sockets that several processes hold.
class SharedSockets {
 public:
  explicit SharedSockets(int procFd) : procFd_(procFd) {}

  // The map's first holder joins the list when sharing is first seen. Duplicates are skipped
  // because a process appears once per descriptor: holdings (9,100), (9,100), (9,200), (9,100)
  // give holders [100, 200].
  void AddHolder(std::uint64_t inode, std::uint32_t firstHolder, std::uint32_t pid) {
    std::vector<std::uint32_t>& holders = holders_[inode];
    if (holders.empty()) {
      holders.push_back(firstHolder);
    }
    if (std::find(holders.begin(), holders.end(), pid) == holders.end()) {
      holders.push_back(pid);
    }
  }

  // Find cannot miss, since Settle put every inode recorded here into the map first.
  void SettleInto(InodeMap& owners) {
    for (auto& [inode, holders] : holders_) {
      *owners.Find(inode) = OwnerAmong(holders);
    }
  }

 private:
  // The holder whose parent is not a holder, the lowest such; the lowest holder if none is.
  std::uint32_t OwnerAmong(std::vector<std::uint32_t>& holders) {
    // Sorting makes binary_search valid and makes the lowest qualifying pid win: with holders 300
    // and 310, and 310's parent 300, the owner is 300.
    std::sort(holders.begin(), holders.end());
    for (std::uint32_t pid : holders) {
      if (!std::binary_search(holders.begin(), holders.end(), ParentOf(pid))) {
        return pid;
      }
    }
    return holders.front();
  }

  std::uint32_t ParentOf(std::uint32_t pid) {
    // A stat that cannot be read is cached as parent 0, so it is read once per pid.
    const auto [known, inserted] = parents_.try_emplace(pid, 0);
    if (inserted) {
      known->second = ReadParent(pid).value_or(0);
    }
    return known->second;
  }

  std::optional<std::uint32_t> ReadParent(std::uint32_t pid) const {
    char statPath[32];
    // Opened relative to the proc directory descriptor; 32 bytes fit the longest
    // "4294967295/stat".
    std::snprintf(statPath, sizeof statPath, "%u/stat", pid);
    const int fd = ::openat(procFd_, statPath, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      return std::nullopt;
    }
    char text[1024];
    ssize_t length;
    do {
      // One read is enough, since the fields needed open the stat line.
      length = ::read(fd, text, sizeof text);
    } while (length < 0 && errno == EINTR);
    ::close(fd);
    if (length <= 0) {
      return std::nullopt;
    }
    return ParentOfStatLine({text, static_cast<std::size_t>(length)});
  }

  int procFd_;
  std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> holders_;
  std::unordered_map<std::uint32_t, std::uint32_t> parents_;
};

}  // namespace

SocketOwnerIndex SocketOwnerIndex::Scan(const std::string& procRoot) {
  FdLinkScan scan(procRoot);
  return Collect(scan);
}

SocketOwnerIndex SocketOwnerIndex::Collect(FdLinkScan& scan) {
  const std::vector<SocketHolding> holdings = scan.Finish();
  SocketOwnerIndex index = Settle(holdings, scan.procFd(), scan.Complete());
  if (scan.HidesOtherAccounts())
    index.onlyAccount_ = ::geteuid();
  return index;
}

SocketOwnerIndex SocketOwnerIndex::Settle(const std::vector<SocketHolding>& holdings, int procFd,
                                          bool complete) {
  SocketOwnerIndex index;
  // The holdings count bounds the number of distinct inodes.
  index.owners_ = InodeMap(holdings.size());
  SharedSockets shared(procFd);
  for (const SocketHolding& holding : holdings) {
    const auto [first, inserted] = index.owners_.TryEmplace(holding.inode, holding.pid);
    // The same pid again is only another descriptor, not a shared socket.
    if (!inserted && *first != holding.pid) {
      shared.AddHolder(holding.inode, *first, holding.pid);
    }
  }
  // Settling waits until every holder of every socket is known.
  shared.SettleInto(index.owners_);
  index.complete_ = complete;
  return index;
}

SocketOwnerIndex SocketOwnerIndex::FromOwners(const std::vector<SocketHolding>& owners,
                                              bool complete) {
  SocketOwnerIndex index;
  index.owners_ = InodeMap(owners.size());
  for (const SocketHolding& owner : owners) {
    // No parents are read here: the pairs are taken as already settled.
    index.owners_.TryEmplace(owner.inode, owner.pid);
  }
  index.complete_ = complete;
  return index;
}

std::vector<SocketHolding> SocketOwnerIndex::Owners() const {
  std::vector<SocketHolding> owners;
  owners.reserve(owners_.size());
  owners_.ForEach([&](std::uint64_t inode, std::uint32_t pid) { owners.push_back({inode, pid}); });
  return owners;
}

std::uint32_t SocketOwnerIndex::OwnerOf(std::uint64_t inode) const {
  const std::uint32_t* owner = owners_.Find(inode);
  // An inode no process holds reports 0.
  return owner == nullptr ? 0 : *owner;
}

}  // namespace halvane
