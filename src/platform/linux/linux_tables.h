#pragma once
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/linux/socket_entry.h"
#include "platform/linux/socket_owner_source.h"
#include "platform/linux/socket_owners.h"
#include "platform/linux/socket_table_source.h"
#include "snapshot/table_sources.h"

namespace halvane {

class PrivilegedAccess;

// The bound-only TCP sockets of a dump under way beside the TCP iterator; none started when the
// owner pass will tell whether any is open.
using BoundOnlyDump = std::future<std::optional<SocketsByFamily>>;

// Where the tables are read from.
enum class TableSource {
  kIteratorsOrNetlink,  // the BPF iterators where this process may load them; else as below
  kNetlinkOrProcFiles,  // netlink sock_diag dumps; the /proc/net file of any dump that fails
  kProcFilesOnly,       // the files <procRoot>/net/tcp, tcp6, udp, udp6
};

// What one table of the last read came from.
enum class TablePass { kBpfIterator, kNetlink, kProcFiles };

// The TcpStateText number of a kernel TCP state: TCP_ESTABLISHED (1) is 5, TCP_LISTEN (10)
// is 2, and so on. A bound-only socket (TCP_CLOSE, or TCP_BOUND_INACTIVE in a dump) is closed
// (1); an unknown state is 0.
std::int32_t MibTcpStateOfLinux(int linuxState);

// The TCP and UDP tables of the running system with their owning processes. The IPv4 rows: first
// the AF_INET sockets, then the IPv4 endpoints of IPv6 sockets, each in the order of the dump;
// the IPv6 rows: the IPv6 endpoints of AF_INET6 sockets in the order of the dump.
//
// Each table comes from the kernel's BPF iterator (SocketTableSource) when the source allows it
// and the iterators load, else from its sock_diag dump, else from its /proc/net files. All three
// give the same rows. The TCP iterator does not walk the sockets that are bound but neither
// listen nor connect: after an iterator read they come from a sock_diag dump of them alone,
// unless the BPF owner pass saw none; where another pass finds the owners, that dump runs
// beside the iterator.
//
// The owners come from one pass that runs beside both dumps and serves both tables: the kernel's
// BPF iterator where this process may load it (SocketOwnerSource), else the pass over
// <procRoot>/[pid]/fd on two threads. After an iterator pass that missed a dumped socket that
// stands for a file (opened after the pass saw its process) and was not missed in the read
// before (as the kernel's own sockets are every time), the iterator runs once more; not after
// the first read, which has no read before to tell the kernel's sockets by. A
// socket that stands for a file but that no process the pass could
// read holds, when the pass could not read some process for lack of rights or the proc mount hid
// the other accounts' processes (hidepid=invisible), is marked as owned by
// an unreadable process of the socket's account; other sockets without a holder get PID 0. TCP
// sockets of both families are dumped in one walk of the kernel's tables where the kernel allows
// it.
class LinuxConnectionTables : public IConnectionTables {
 public:
  explicit LinuxConnectionTables(std::string procRoot = "/proc",
                                 TableSource source = TableSource::kIteratorsOrNetlink,
                                 OwnerPassChoice owners = OwnerPassChoice::kBpfWhenPossible);
  // The owners come from the helper of `privileged` while it works, from the pass otherwise.
  void ReadOwnersThrough(std::shared_ptr<PrivilegedAccess> privileged);

  // The TCP dump, then the UDP dump, with the owner pass beside them.
  RawTables ReadTables() override;
  RawTables ReadTablesBeside(const std::function<void()>& beside) override;
  // /etc/services.
  std::string ServicesDatabase() override;
  // The TCP dumps ask for each socket's tcp_info; the /proc files never count traffic.
  void CountTraffic(bool on) override { countTraffic_ = on; }

  // Where the owners come from: "through halvane-helper" while the helper works, else what
  // SocketOwnerSource::Describe says (the iterator is loaded first if it is to be tried).
  std::string OwnerPassDescription();
  // The pass of this process's own the last read used (not the helper's).
  OwnerPass LastOwnerPass() const { return ownerSource_.LastPass(); }
  // Where the last read's TCP and UDP tables came from.
  TablePass LastTcpPass() const { return lastTcpPass_; }
  TablePass LastUdpPass() const { return lastUdpPass_; }
  // "bpf iterators", "netlink sock_diag" or "/proc/net files" for the tables of the last read
  // (before any: of the next), each table named when they differ; the reason the iterators
  // were not used, when they were to be tried.
  std::string TablePassDescription();

 private:
  std::vector<SocketEntry> ReadSockets(std::uint8_t protocol, std::string_view ipv4File,
                                       std::string_view ipv6File, TablePass& pass);
  std::optional<std::vector<SocketEntry>> ReadIterated(std::uint8_t protocol);
  // None when the table iterators are not expected to be read, or when `ownersTell`: the owner
  // pass is expected to say whether any bound-only socket is open.
  BoundOnlyDump StartBoundOnlyDump(bool ownersTell) const;
  void AddBoundOnlyTcp(std::vector<SocketEntry>& tcp, const SocketOwnerIndex& owners,
                       BoundOnlyDump started) const;
  std::vector<SocketEntry> ReadDumpedSockets(std::uint8_t protocol, std::string_view ipv4File,
                                             std::string_view ipv6File, TablePass& pass) const;
  std::vector<SocketEntry> ReadFamily(std::uint8_t family, std::uint8_t protocol,
                                      std::string_view file, TablePass& pass) const;
  bool OwnersThroughHelper() const;
  // `afterOwnPass` runs on the pass's thread once this process's own pass has read the owners.
  std::unique_ptr<SocketOwnerSource::Pass> StartOwners(std::function<void()> afterOwnPass);
  SocketOwnerIndex AgainIfMissed(SocketOwnerIndex owners, const std::vector<SocketEntry>& tcp,
                                 const std::vector<SocketEntry>& udp);

  std::string procRoot_;
  TableSource source_;
  std::shared_ptr<PrivilegedAccess> privileged_;
  bool countTraffic_ = true;
  SocketOwnerSource ownerSource_;
  SocketTableSource tableSource_;
  TablePass lastTcpPass_;
  TablePass lastUdpPass_;
  bool tablesRead_ = false;
  std::size_t iteratedIpv4Sockets_ = 0;  // of the TCP table the iterator read last
  bool ownersThroughHelper_ = false;     // whether the last read asked the helper
  // The sockets of the last read that stand for a file but had no holder (held by the kernel,
  // most of them); only others make the iterator run once more.
  std::unordered_set<std::uint64_t> unheldBefore_;
  bool readBefore_ = false;
};

}  // namespace halvane
