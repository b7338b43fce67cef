#include "platform/linux/linux_tables.h"

#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/linux/linux_platform.h"
#include "platform/linux/netlink_diag.h"
#include "platform/linux/privileged_access.h"
#include "platform/linux/proc_net.h"
#include "platform/linux/root_files.h"
#include "platform/linux/socket_table_records.h"

namespace halvane {
namespace {

// Debian's file is some 12 KiB; a larger one is read this far.
constexpr std::size_t kServicesFileLimit = 1 << 20;

// Kernel TCP states 0-13 (TCP_ESTABLISHED = 1 ... TCP_NEW_SYN_RECV = 12,
// TCP_BOUND_INACTIVE = 13) in the TcpStateText numbering.
constexpr std::array<std::int32_t, 14> kMibStateOfLinux = {
    0,   // (none)
    5,   // ESTABLISHED
    3,   // SYN_SENT
    4,   // SYN_RECV
    6,   // FIN_WAIT1
    7,   // FIN_WAIT2
    11,  // TIME_WAIT
    1,   // CLOSE
    8,   // CLOSE_WAIT
    10,  // LAST_ACK
    2,   // LISTEN
    9,   // CLOSING
    4,   // NEW_SYN_RECV
    1,   // BOUND_INACTIVE: bound, neither listening nor connected
};

// Kernel TCP states the owner of a socket without process depends on.
constexpr int kLinuxEstablished = 1;
constexpr int kLinuxCloseWait = 8;
constexpr int kLinuxListen = 10;

void Append(std::vector<SocketEntry>& to, std::vector<SocketEntry> more) {
  to.insert(to.end(), std::make_move_iterator(more.begin()), std::make_move_iterator(more.end()));
}

// `work` on a thread of its own, or where its result is asked for when no thread can start.
template <typename Work>
auto Alongside(Work work) -> std::future<decltype(work())> {
  try {
    return std::async(std::launch::async, work);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, work);
  }
}

// Work started once, by whichever part of a read ends first.
class StartOnce {
 public:
  explicit StartOnce(const std::function<void()>& work) : work_(work) {}
  void operator()() {
    std::call_once(started_, [this] {
      if (work_)
        work_();
    });
  }

 private:
  const std::function<void()>& work_;
  std::once_flag started_;
};

// The inodes of the sockets that stand for a file yet have no holder in `owners`: sockets the
// kernel holds, or opened after the pass saw their process.
std::unordered_set<std::uint64_t> UnheldInodes(const std::vector<SocketEntry>& tcp,
                                               const std::vector<SocketEntry>& udp,
                                               const SocketOwnerIndex& owners) {
  std::unordered_set<std::uint64_t> unheld;
  for (const std::vector<SocketEntry>* sockets : {&tcp, &udp}) {
    for (const SocketEntry& socket : *sockets) {
      if (socket.inode != 0 && !owners.Knows(socket.inode))
        unheld.insert(socket.inode);
    }
  }
  return unheld;
}

// The owners through the privileged helper, asked on a thread of its own; the pass of this
// process when the helper fails.
class HelperPass final : public SocketOwnerSource::Pass {
 public:
  HelperPass(PrivilegedAccess& privileged, SocketOwnerSource& fallback) : fallback_(fallback) {
    reply_ = Alongside([&privileged] { return privileged.ReadOwners(); });
  }
  SocketOwnerIndex Finish() override {
    if (std::optional<SocketOwnerIndex> owners = reply_.get())
      return std::move(*owners);
    return fallback_.Read();
  }

 private:
  SocketOwnerSource& fallback_;
  std::future<std::optional<SocketOwnerIndex>> reply_;
};

// The owner of a raw row: the holding process; for a socket that stands for a file yet no
// process the pass saw holds, the socket's account, and whether the pass could not see every
// process of that account (more rights would show the owner) or could (the owner runs in
// another PID namespace, or opened the socket after the pass); PID 0 for a socket without a
// file.
template <typename Row>
void SetOwner(const SocketEntry& socket, const SocketOwnerIndex& owners, Row& row) {
  row.pid = owners.OwnerOf(socket.inode);
  if (socket.inode != 0 && !owners.Knows(socket.inode)) {
    row.ownerUnreadable = true;
    row.ownerOutOfSight = !owners.MayHideOwnerOf(socket.uid);
    row.ownerUid = socket.uid;
  }
}

bool OnAnyAddress(const SocketEntry& socket) {
  return socket.ipv6 ? IsUnspecifiedIpv6(socket.localAddr6) : socket.localAddr == Ipv4Bytes{};
}

bool OnSameAddress(const SocketEntry& a, const SocketEntry& b) {
  return a.ipv6 ? a.localAddr6 == b.localAddr6 && a.scope == b.scope : a.localAddr == b.localAddr;
}

// The listening sockets of a read by port, to find the listener whose accept queue holds a
// connection no program has accepted yet.
class Listeners {
 public:
  explicit Listeners(const std::vector<SocketEntry>& sockets) {
    for (const SocketEntry& socket : sockets) {
      if (socket.linuxState == kLinuxListen)
        byPort_.emplace(socket.localPort, &socket);
    }
  }

  // The listener that took the connection: one on its local address, else one on the any
  // address of its family, else for IPv4 a dual-stack one on [::] (the /proc files list it as
  // IPv6 only). Null when none listens on its port.
  const SocketEntry* Of(const SocketEntry& connection) const {
    const SocketEntry* onAny = nullptr;
    const SocketEntry* dualStack = nullptr;
    const auto [from, to] = byPort_.equal_range(connection.localPort);
    for (auto at = from; at != to; ++at) {
      const SocketEntry& listener = *at->second;
      if (listener.ipv6 == connection.ipv6 && OnSameAddress(listener, connection))
        return &listener;
      if (listener.ipv6 == connection.ipv6 && OnAnyAddress(listener) && onAny == nullptr)
        onAny = &listener;
      if (listener.ipv6 && !connection.ipv6 && OnAnyAddress(listener) && dualStack == nullptr)
        dualStack = &listener;
    }
    return onAny != nullptr ? onAny : dualStack;
  }

 private:
  std::unordered_multimap<std::uint16_t, const SocketEntry*> byPort_;
};

// The owner of a TCP row, and who holds its socket when no process does. The kernel gives a
// connection in a listener's accept queue a file only once a program accepts it: until then
// it has no inode, like the time-wait, request and orphaned sockets the kernel alone holds.
template <typename Row>
void SetTcpOwner(const SocketEntry& socket, const SocketOwnerIndex& owners,
                 const Listeners& listeners, Row& row) {
  SetOwner(socket, owners, row);
  if (socket.inode != 0)
    return;
  const bool mayAwaitAccept =
      socket.linuxState == kLinuxEstablished || socket.linuxState == kLinuxCloseWait;
  if (const SocketEntry* listener = mayAwaitAccept ? listeners.Of(socket) : nullptr) {
    row.holder = SocketHolder::kAcceptQueue;
    row.listenerPid = listener->inode != 0 ? owners.OwnerOf(listener->inode) : 0;
  } else {
    row.holder = SocketHolder::kKernel;
  }
}

Ipv6End End6(const Ipv6Bytes& addr, std::uint16_t port, std::uint32_t scope) {
  return Ipv6End{addr, scope, port};
}

// The rows of the dumped endpoints, in their order, with their owners: the IPv4 ones into
// `tcp`, the IPv6 ones into `tcp6`.
void AddTcpRows(const std::vector<SocketEntry>& sockets, const SocketOwnerIndex& owners,
                RawTables& tables) {
  const Listeners listeners(sockets);
  tables.tcp.reserve(sockets.size());
  for (const SocketEntry& socket : sockets) {
    if (socket.ipv6) {
      RawTcp6Row& row = tables.tcp6.emplace_back();
      row.state = MibTcpStateOfLinux(socket.linuxState);
      row.local = End6(socket.localAddr6, socket.localPort, socket.scope);
      row.remote = End6(socket.remoteAddr6, socket.remotePort, socket.scope);
      SetTcpOwner(socket, owners, listeners, row);
      row.bytes = socket.bytes;
      row.socketId = socket.inode;
      continue;
    }
    RawTcpRow& row = tables.tcp.emplace_back();
    row.state = MibTcpStateOfLinux(socket.linuxState);
    row.localAddr = socket.localAddr;
    row.localPort = socket.localPort;
    row.remoteAddr = socket.remoteAddr;
    row.remotePort = socket.remotePort;
    SetTcpOwner(socket, owners, listeners, row);
    row.bytes = socket.bytes;
    row.socketId = socket.inode;
  }
}

void AddUdpRows(const std::vector<SocketEntry>& sockets, const SocketOwnerIndex& owners,
                RawTables& tables) {
  tables.udp.reserve(sockets.size());
  for (const SocketEntry& socket : sockets) {
    if (socket.ipv6) {
      RawUdp6Row& row = tables.udp6.emplace_back();
      row.local = End6(socket.localAddr6, socket.localPort, socket.scope);
      SetOwner(socket, owners, row);
      continue;
    }
    RawUdpRow& row = tables.udp.emplace_back();
    row.localAddr = socket.localAddr;
    row.localPort = socket.localPort;
    SetOwner(socket, owners, row);
  }
}

// TCP dumps ask for tcp_info while traffic is counted.
DiagExtras TcpExtras(std::uint8_t protocol, bool countTraffic) {
  return protocol == IPPROTO_TCP && countTraffic ? DiagExtras::kTcpInfo : DiagExtras::kNone;
}

std::chrono::nanoseconds MonotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The names of the interfaces that scope link-local endpoints, each looked up once.
void NameScopes(const std::vector<SocketEntry>& sockets, RawTables& tables) {
  for (const SocketEntry& socket : sockets) {
    if (socket.scope == 0 || tables.interfaceNames.contains(socket.scope))
      continue;
    char name[IF_NAMESIZE] = {};
    const bool named = ::if_indextoname(socket.scope, name) != nullptr;
    tables.interfaceNames.emplace(socket.scope, named ? std::string(name) : std::string());
  }
}

// The pass a source tries first, before a read tells which one worked.
TablePass FirstChoice(TableSource source) {
  switch (source) {
    case TableSource::kIteratorsOrNetlink:
    case TableSource::kNetlinkOrProcFiles:
      return TablePass::kNetlink;
    case TableSource::kProcFilesOnly:
      return TablePass::kProcFiles;
  }
  return TablePass::kNetlink;
}

std::string TablePassName(TablePass pass) {
  switch (pass) {
    case TablePass::kBpfIterator:
      return "bpf iterators";
    case TablePass::kNetlink:
      return "netlink sock_diag";
    case TablePass::kProcFiles:
      return "/proc/net files";
  }
  return "";
}

}  // namespace

std::int32_t MibTcpStateOfLinux(int linuxState) {
  if (linuxState < 0 || static_cast<std::size_t>(linuxState) >= kMibStateOfLinux.size()) {
    return 0;
  }
  return kMibStateOfLinux[static_cast<std::size_t>(linuxState)];
}

LinuxConnectionTables::LinuxConnectionTables(std::string procRoot, TableSource source,
                                             OwnerPassChoice owners)
    : procRoot_(procRoot),
      source_(source),
      ownerSource_(OwnerSourceSettings{std::move(procRoot), owners}),
      tableSource_(source == TableSource::kIteratorsOrNetlink),
      lastTcpPass_(FirstChoice(source)),
      lastUdpPass_(FirstChoice(source)) {}

std::vector<SocketEntry> LinuxConnectionTables::ReadFamily(std::uint8_t family,
                                                           std::uint8_t protocol,
                                                           std::string_view file,
                                                           TablePass& pass) const {
  if (source_ != TableSource::kProcFilesOnly) {
    const DiagExtras extras = TcpExtras(protocol, countTraffic_);
    if (std::optional<std::vector<SocketEntry>> dumped = DumpSockets(family, protocol, extras)) {
      return std::move(*dumped);
    }
  }
  pass = TablePass::kProcFiles;
  return ReadProcNetTable(procRoot_, file);
}

std::vector<SocketEntry> LinuxConnectionTables::ReadDumpedSockets(std::uint8_t protocol,
                                                                  std::string_view ipv4File,
                                                                  std::string_view ipv6File,
                                                                  TablePass& pass) const {
  pass = TablePass::kNetlink;
  if (source_ != TableSource::kProcFilesOnly && protocol == IPPROTO_TCP) {
    if (std::optional<std::vector<SocketEntry>> dumped =
            DumpTcpSocketsOfBothFamilies(TcpExtras(protocol, countTraffic_))) {
      return std::move(*dumped);
    }
  }
  std::vector<SocketEntry> sockets = ReadFamily(AF_INET, protocol, ipv4File, pass);
  Append(sockets, ReadFamily(AF_INET6, protocol, ipv6File, pass));
  return sockets;
}

std::optional<std::vector<SocketEntry>> LinuxConnectionTables::ReadIterated(std::uint8_t protocol) {
  if (protocol == IPPROTO_UDP) {
    std::optional<SocketsByFamily> udp = tableSource_.Read(SocketTable::kUdp, false);
    if (!udp)
      return std::nullopt;
    return Ipv4SocketsFirst(std::move(*udp));
  }
  std::optional<SocketsByFamily> tcp = tableSource_.Read(SocketTable::kTcp, countTraffic_);
  if (!tcp)
    return std::nullopt;
  iteratedIpv4Sockets_ = tcp->ofIpv4Sockets.size();
  return Ipv4SocketsFirst(std::move(*tcp));
}

BoundOnlyDump LinuxConnectionTables::StartBoundOnlyDump(bool ownersTell) const {
  // The dumps of the whole table hold the bound-only sockets already.
  if (source_ != TableSource::kIteratorsOrNetlink || !tableSource_.IteratorsExpected() ||
      ownersTell)
    return {};
  const DiagExtras extras = TcpExtras(IPPROTO_TCP, countTraffic_);
  return Alongside([extras] { return DumpBoundOnlyTcpSockets(extras); });
}

void LinuxConnectionTables::AddBoundOnlyTcp(std::vector<SocketEntry>& tcp,
                                            const SocketOwnerIndex& owners,
                                            BoundOnlyDump started) const {
  std::optional<SocketsByFamily> bound = started.valid() ? started.get() : std::nullopt;
  if (lastTcpPass_ != TablePass::kBpfIterator)
    return;
  if (!started.valid() && owners.SawBoundOnlyTcpSockets() != false)
    bound = DumpBoundOnlyTcpSockets(TcpExtras(IPPROTO_TCP, countTraffic_));
  if (!bound)
    return;
  const auto ipv6SocketsFrom = tcp.begin() + static_cast<std::ptrdiff_t>(iteratedIpv4Sockets_);
  tcp.insert(ipv6SocketsFrom, bound->ofIpv4Sockets.begin(), bound->ofIpv4Sockets.end());
  Append(tcp, std::move(bound->ofIpv6Sockets));
}

std::vector<SocketEntry> LinuxConnectionTables::ReadSockets(std::uint8_t protocol,
                                                            std::string_view ipv4File,
                                                            std::string_view ipv6File,
                                                            TablePass& pass) {
  if (source_ == TableSource::kIteratorsOrNetlink) {
    if (std::optional<std::vector<SocketEntry>> read = ReadIterated(protocol)) {
      pass = TablePass::kBpfIterator;
      return std::move(*read);
    }
  }
  return ReadDumpedSockets(protocol, ipv4File, ipv6File, pass);
}

RawTables LinuxConnectionTables::ReadTables() {
  return ReadTablesBeside({});
}

// The iterator's owner pass ends long before the TCP table's, the /proc scan long after the
// dumps: `beside` starts on the core of whichever part ends first.
RawTables LinuxConnectionTables::ReadTablesBeside(const std::function<void()>& beside) {
  StartOnce startBeside(beside);
  // Asked before the pass starts, which may load the iterator on its own thread.
  const bool ownersTell = !OwnersThroughHelper() && ownerSource_.IteratorExpected();
  const std::unique_ptr<SocketOwnerSource::Pass> pass =
      StartOwners([&startBeside] { startBeside(); });
  BoundOnlyDump boundOnly = StartBoundOnlyDump(ownersTell);
  std::vector<SocketEntry> tcp = ReadSockets(IPPROTO_TCP, "tcp", "tcp6", lastTcpPass_);
  const std::chrono::nanoseconds tcpReadTime = MonotonicNow();
  const std::vector<SocketEntry> udp = ReadSockets(IPPROTO_UDP, "udp", "udp6", lastUdpPass_);
  tablesRead_ = true;
  startBeside();
  const SocketOwnerIndex owners = AgainIfMissed(pass->Finish(), tcp, udp);
  AddBoundOnlyTcp(tcp, owners, std::move(boundOnly));
  RawTables tables;
  tables.readTime = tcpReadTime;
  AddTcpRows(tcp, owners, tables);
  AddUdpRows(udp, owners, tables);
  NameScopes(tcp, tables);
  NameScopes(udp, tables);
  return tables;
}

std::string LinuxConnectionTables::ServicesDatabase() {
  return ReadFileBytes("/etc/services", kServicesFileLimit);
}

void LinuxConnectionTables::ReadOwnersThrough(std::shared_ptr<PrivilegedAccess> privileged) {
  privileged_ = std::move(privileged);
}

bool LinuxConnectionTables::OwnersThroughHelper() const {
  return privileged_ && privileged_->Available();
}

std::unique_ptr<SocketOwnerSource::Pass> LinuxConnectionTables::StartOwners(
    std::function<void()> afterOwnPass) {
  ownersThroughHelper_ = OwnersThroughHelper();
  if (ownersThroughHelper_)
    return std::make_unique<HelperPass>(*privileged_, ownerSource_);
  if (privileged_)
    privileged_->ReadOwners();  // none without a working helper; forgets what one told before
  return ownerSource_.Start(true, std::move(afterOwnPass));
}

SocketOwnerIndex LinuxConnectionTables::AgainIfMissed(SocketOwnerIndex owners,
                                                      const std::vector<SocketEntry>& tcp,
                                                      const std::vector<SocketEntry>& udp) {
  if (ownersThroughHelper_ || ownerSource_.LastPass() != OwnerPass::kBpfIterator)
    return owners;
  std::unordered_set<std::uint64_t> unheld = UnheldInodes(tcp, udp, owners);
  const bool newlyUnheld =
      readBefore_ && std::any_of(unheld.begin(), unheld.end(), [&](std::uint64_t inode) {
        return !unheldBefore_.contains(inode);
      });
  readBefore_ = true;
  if (newlyUnheld) {
    owners = ownerSource_.Read();
    unheld = UnheldInodes(tcp, udp, owners);
  }
  unheldBefore_ = std::move(unheld);
  return owners;
}

std::string LinuxConnectionTables::TablePassDescription() {
  if (source_ == TableSource::kIteratorsOrNetlink && !tablesRead_ && tableSource_.Prepare())
    lastTcpPass_ = lastUdpPass_ = TablePass::kBpfIterator;
  std::string text = lastTcpPass_ == lastUdpPass_ ? TablePassName(lastTcpPass_)
                                                  : "TCP: " + TablePassName(lastTcpPass_) +
                                                        ", UDP: " + TablePassName(lastUdpPass_);
  const bool fellBack =
      lastTcpPass_ != TablePass::kBpfIterator || lastUdpPass_ != TablePass::kBpfIterator;
  if (source_ == TableSource::kIteratorsOrNetlink && fellBack &&
      !tableSource_.FallbackReason().empty())
    text += " (" + tableSource_.FallbackReason() + ")";
  return text;
}

std::string LinuxConnectionTables::OwnerPassDescription() {
  if (OwnersThroughHelper())
    return "through halvane-helper";
  ownerSource_.Prepare();
  return ownerSource_.Describe();
}

std::unique_ptr<IConnectionTables> MakeLinuxConnectionTables(
    std::shared_ptr<PrivilegedAccess> privileged) {
  auto tables = std::make_unique<LinuxConnectionTables>();
  tables->ReadOwnersThrough(std::move(privileged));
  return tables;
}

}  // namespace halvane
