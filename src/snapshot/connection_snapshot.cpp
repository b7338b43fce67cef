#include "snapshot/connection_snapshot.h"

#include <future>
#include <system_error>

#include "snapshot/ipv6_text.h"
#include "snapshot/tcp_state_names.h"
#include "snapshot/text_forms.h"
#include "snapshot/unreadable_owner.h"
#include "text/ui_text.h"

namespace halvane {
namespace {

// Who holds the socket of a row; a UDP row names no holder but its process.
template <typename Row>
SocketHolder HolderOf(const Row& row) {
  if constexpr (requires { row.holder; })
    return row.holder;
  else
    return SocketHolder::kProcess;
}

std::uint16_t LocalPortOf(const RawTcpRow& row) {
  return row.localPort;
}
std::uint16_t LocalPortOf(const RawTcp6Row& row) {
  return row.local.port;
}

// An unreadable owner's block is shared by account, and by whether more rights would show it.
std::uint64_t UnreadableOwnerKey(std::uint32_t uid, bool outOfSight) {
  return (std::uint64_t{outOfSight} << 32) | uid;
}

HolderKind KindOf(SocketHolder holder) {
  switch (holder) {
    case SocketHolder::kProcess:
      return HolderKind::kProcess;
    case SocketHolder::kKernel:
      return HolderKind::kKernel;
    case SocketHolder::kAcceptQueue:
      return HolderKind::kAcceptQueue;
  }
  return HolderKind::kProcess;
}

}  // namespace

// Name, path, then version strings of the path. A process is looked up once per snapshot: its
// other endpoints share what the first one found, so a server with thousands of connections
// costs one lookup, and every row of one process shows the same identity. Once the process is
// known a row only reads what was found, so rows may be filled on two threads.
void ConnectionSnapshot::FillIdentity(const IProcessSnapshot* processes, std::uint32_t pid,
                                      Endpoint& rec) {
  auto known = identities_.find(pid);
  if (known == identities_.end()) {
    known = identities_.try_emplace(pid).first;
    auto process = std::make_shared<ProcessRec>();
    process->PID = pid;
    process->ProcessName = processes ? processes->GetProcessNameByPid(pid) : std::string();
    const std::string path = identity_.GetProcessPathByPid(pid);
    std::string company;
    process->Description = identity_.GetFileVersionStrings(path, company);
    process->ProcessPath = path;
    process->Company = company;
    process->StartTime = identity_.ProcessStartTime(pid);
    FillDetails(processes, pid, *process);
    known->second = ProcessRef(std::move(process));
  }
  rec.Process = known->second;
}

void ConnectionSnapshot::FillDetails(const IProcessSnapshot* processes, std::uint32_t pid,
                                     ProcessRec& process) {
  const ProcessDetails details = identity_.GetProcessDetails(pid);
  auto owner = std::make_shared<OwnerDetails>();
  owner->User = details.account;
  owner->CommandLine = details.commandLine;
  if (details.parentKnown) {
    owner->ParentPID = details.parentPid;
    owner->ParentName =
        processes ? processes->GetProcessNameByPid(details.parentPid) : std::string();
  }
  owner->Started = details.started;
  owner->Service = details.service;
  process.Owner = std::move(owner);
  process.ProgramDeleted = details.programDeleted;
}

// A row whose process could not be seen shows no PID and no identity, only which account runs
// it. Each account is looked up once per snapshot, and its rows share one description.
void ConnectionSnapshot::FillUnreadableOwner(std::uint32_t uid, bool outOfSight, Endpoint& rec) {
  const std::uint64_t key = UnreadableOwnerKey(uid, outOfSight);
  auto known = unreadableOwners_.find(key);
  if (known == unreadableOwners_.end()) {
    known = unreadableOwners_.try_emplace(key).first;
    auto owner = std::make_shared<OwnerDetails>();
    owner->User = AccountText(uid, identity_.AccountName(uid));
    auto process = std::make_shared<ProcessRec>();
    process->Description = outOfSight ? OutOfSightOwnerDescription(owner->User.view())
                                      : UnreadableOwnerDescription(owner->User.view());
    process->Holder = HolderKind::kUnreadableOwner;
    process->Owner = std::move(owner);
    known->second = ProcessRef(std::move(process));
  }
  rec.Process = known->second;
}

template <typename Row>
ConnectionSnapshot::HolderKey ConnectionSnapshot::HolderKeyOf(const Row& row) {
  HolderKey key{SocketHolder::kProcess, 0, 0, 0};
  if constexpr (requires { row.holder; }) {
    key.holder = row.holder;
    if (key.holder == SocketHolder::kKernel) {
      key.state = row.state;
    } else if (key.holder == SocketHolder::kAcceptQueue) {
      key.port = LocalPortOf(row);
      key.listenerPid = row.listenerPid;
    }
  }
  return key;
}

// A socket no process holds shows no PID, and its description says who holds it in the words
// of the State column. Its rows share one block per description, so the thousands of
// time-wait sockets of a busy server cost one.
void ConnectionSnapshot::FillHolderWithoutProcess(const IProcessSnapshot* processes,
                                                  const HolderKey& key, Endpoint& rec) {
  auto known = withoutProcess_.find(key);
  if (known == withoutProcess_.end()) {
    known = withoutProcess_.try_emplace(key).first;
    auto process = std::make_shared<ProcessRec>();
    process->Holder = KindOf(key.holder);
    if (key.holder == SocketHolder::kKernel) {
      process->Description = TrFormat("由内核持有（%1），没有进程", {TcpStateText(key.state)});
    } else {
      const std::string port = PortText(key.port);
      const std::string listener = key.listenerPid != 0 && processes
                                       ? processes->GetProcessNameByPid(key.listenerPid)
                                       : std::string();
      process->Description = listener.empty()
                                 ? TrFormat("等待端口 %1 上的监听程序接受", {port})
                                 : TrFormat("等待端口 %1 上的监听程序 %2 接受", {port, listener});
    }
    known->second = ProcessRef(std::move(process));
  }
  rec.Process = known->second;
}

// Whether the row's owner has its block in this read already.
template <typename Row>
bool ConnectionSnapshot::OwnerLookedUp(const Row& row) const {
  if (row.ownerUnreadable)
    return unreadableOwners_.contains(UnreadableOwnerKey(row.ownerUid, row.ownerOutOfSight));
  if (HolderOf(row) != SocketHolder::kProcess)
    return withoutProcess_.contains(HolderKeyOf(row));
  return identities_.contains(row.pid);
}

void ConnectionSnapshot::FillPortServices(Transport transport, std::uint16_t localPort,
                                          std::optional<std::uint16_t> remotePort, Endpoint& rec) {
  rec.LocalService = services_.NameOf(localPort, transport);
  if (remotePort)
    rec.RemoteService = services_.NameOf(*remotePort, transport);
  else
    rec.RemoteService.clear();
}

template <typename Row>
void ConnectionSnapshot::FillOwner(const IProcessSnapshot* processes, const Row& row,
                                   Endpoint& rec) {
  if (row.ownerUnreadable) {
    FillUnreadableOwner(row.ownerUid, row.ownerOutOfSight, rec);
    return;
  }
  if (HolderOf(row) != SocketHolder::kProcess) {
    FillHolderWithoutProcess(processes, HolderKeyOf(row), rec);
    return;
  }
  FillIdentity(processes, row.pid, rec);
}

namespace {

// From this many rows on, a table's rows are filled on two threads.
constexpr std::size_t kRowsForSecondThread = 20000;

// Calls fill(from, to) over the rows [0, count): the upper half on a second thread when the
// rows are many and a thread can start.
template <typename Fill>
void FillInTwoHalves(std::size_t count, const Fill& fill) {
  if (count < kRowsForSecondThread) {
    fill(0, count);
    return;
  }
  const std::size_t half = count / 2;
  std::future<void> upper;
  try {
    upper = std::async(std::launch::async, [&fill, half, count] { fill(half, count); });
  } catch (const std::system_error&) {
    fill(0, count);
    return;
  }
  fill(0, half);
  upper.get();
}

// How many IPv4 and IPv6 rows of a table the families keep: an endpoint's position counts the
// IPv4 ones first, then the IPv6 ones.
struct FamilyCounts {
  std::size_t v4;
  std::size_t v6;
};

FamilyCounts CountsOf(Transport transport, const RawTables& t, IpFamilies families) {
  if (transport == Transport::Tcp)
    return {families.ipv4 ? t.tcp.size() : 0, families.ipv6 ? t.tcp6.size() : 0};
  return {families.ipv4 ? t.udp.size() : 0, families.ipv6 ? t.udp6.size() : 0};
}

std::string ZoneText(const RawTables& tables, const Ipv6End& end) {
  const auto name = tables.interfaceNames.find(end.scope);
  return Ipv6Text(end.addr, end.scope,
                  name == tables.interfaceNames.end() ? std::string_view() : name->second);
}

// The positions [0, count) that `leftOut` (null: none) does not name.
std::vector<std::uint32_t> PositionsKept(std::size_t count,
                                         const std::vector<std::uint8_t>* leftOut) {
  std::vector<std::uint32_t> positions;
  if (leftOut == nullptr) {
    positions.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      positions[i] = static_cast<std::uint32_t>(i);
    return positions;
  }
  for (std::size_t i = 0; i < count; ++i)
    if (i >= leftOut->size() || (*leftOut)[i] == 0)
      positions.push_back(static_cast<std::uint32_t>(i));
  return positions;
}

// What one fill writes: the held positions it fills, in order (below `v4` an IPv4 row, from
// there on the IPv6 row at the position less `v4`), with the array sized to hold them.
struct FillPlan {
  std::size_t v4;
  std::vector<std::uint32_t> positions;
};

FillPlan PlanFill(Transport transport, const RawTables& tables, IpFamilies families,
                  const std::vector<std::uint8_t>* leftOut, EndpointList& recs) {
  const FamilyCounts counts = CountsOf(transport, tables, families);
  FillPlan plan{counts.v4, PositionsKept(counts.v4 + counts.v6, leftOut)};
  recs.resize(plan.positions.size());
  return plan;
}

}  // namespace

// The arrays keep the elements of the last snapshot and every field is written over. Each owner
// is looked up first, once, in the order of the rows; the rows are then filled (on two threads
// when they are many) from what was looked up.
void ConnectionSnapshot::FillTcpEndpoints(const IProcessSnapshot* processes,
                                          const RawTables& tables, IpFamilies families,
                                          const std::vector<std::uint8_t>* leftOut) {
  const FillPlan plan = PlanFill(Transport::Tcp, tables, families, leftOut, tcpEndpoints);
  const std::size_t v4 = plan.v4;
  const std::vector<std::uint32_t>& positions = plan.positions;
  Endpoint looked;
  const auto lookUpOwner = [&](const auto& row) {
    if (!OwnerLookedUp(row))
      FillOwner(processes, row, looked);
  };
  for (const std::uint32_t at : positions) {
    if (at < v4)
      lookUpOwner(tables.tcp[at]);
    else
      lookUpOwner(tables.tcp6[at - v4]);
  }
  const auto fillIpv4 = [&](const RawTcpRow& row, Endpoint& rec) {
    rec.StateCode = row.state;
    rec.Ipv6 = false;
    AssignIpv4Text(row.localAddr, rec.LocalIP);
    rec.LocalPort = row.localPort;
    AssignIpv4Text(row.remoteAddr, rec.RemoteIP);
    rec.RemotePort = row.remotePort;
    FillOwner(processes, row, rec);
    FillPortServices(Transport::Tcp, row.localPort, row.remotePort, rec);
    rec.Matched.clear();
    rec.Bytes = row.bytes;
    rec.SocketId = row.socketId;
  };
  FillInTwoHalves(positions.size(), [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      const std::uint32_t at = positions[i];
      if (at < v4)
        fillIpv4(tables.tcp[at], tcpEndpoints[i]);
      else
        FillTcp6Endpoint(processes, tables, tables.tcp6[at - v4], tcpEndpoints[i]);
    }
  });
}

void ConnectionSnapshot::FillTcp6Endpoint(const IProcessSnapshot* processes,
                                          const RawTables& tables, const RawTcp6Row& row,
                                          Endpoint& rec) {
  rec.StateCode = row.state;
  rec.Ipv6 = true;
  rec.LocalIP = ZoneText(tables, row.local);
  rec.LocalPort = row.local.port;
  rec.RemoteIP = ZoneText(tables, row.remote);
  rec.RemotePort = row.remote.port;
  FillOwner(processes, row, rec);
  FillPortServices(Transport::Tcp, row.local.port, row.remote.port, rec);
  rec.Matched.clear();
  rec.Bytes = row.bytes;
  rec.SocketId = row.socketId;
}

void ConnectionSnapshot::FillUdpEndpoints(const IProcessSnapshot* processes,
                                          const RawTables& tables, IpFamilies families,
                                          const std::vector<std::uint8_t>* leftOut) {
  const FillPlan plan = PlanFill(Transport::Udp, tables, families, leftOut, udpEndpoints);
  const std::size_t v4 = plan.v4;
  const std::vector<std::uint32_t>& positions = plan.positions;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const std::uint32_t at = positions[i];
    if (at >= v4) {
      FillUdp6Endpoint(processes, tables, tables.udp6[at - v4], udpEndpoints[i]);
      continue;
    }
    const RawUdpRow& row = tables.udp[at];
    Endpoint& rec = udpEndpoints[i];
    rec.StateCode = 0;
    rec.Ipv6 = false;
    AssignIpv4Text(row.localAddr, rec.LocalIP);
    rec.LocalPort = row.localPort;
    rec.RemoteIP.clear();
    rec.RemotePort.reset();
    FillOwner(processes, row, rec);
    FillPortServices(Transport::Udp, row.localPort, std::nullopt, rec);
    rec.Matched.clear();
    rec.Bytes.reset();
    rec.SocketId = 0;
  }
}

void ConnectionSnapshot::FillUdp6Endpoint(const IProcessSnapshot* processes,
                                          const RawTables& tables, const RawUdp6Row& row,
                                          Endpoint& rec) {
  rec.StateCode = 0;
  rec.Ipv6 = true;
  rec.LocalIP = ZoneText(tables, row.local);
  rec.LocalPort = row.local.port;
  rec.RemoteIP.clear();
  rec.RemotePort.reset();
  FillOwner(processes, row, rec);
  FillPortServices(Transport::Udp, row.local.port, std::nullopt, rec);
  rec.Matched.clear();
  rec.Bytes.reset();
  rec.SocketId = 0;
}

void ConnectionSnapshot::ReadConnectionTables() {
  ReadTablesOnly();
  FillEndpoints();
  held_.reset();
}

void ConnectionSnapshot::ReadTablesOnly() {
  held_.reset();
  if (rows_ != nullptr) {
    ReadFromRowSource();
    return;
  }
  // One process snapshot serves every name lookup of both tables.
  auto held = std::make_unique<HeldTables>();
  held->processes = identity_.CreateProcessSnapshot();
  held->families = Families();
  // The descriptions' indexes are read on the core the read leaves free first.
  held->tables = tables_.ReadTablesBeside([this] { identity_.ReadAhead(); });
  readTime = held->tables.readTime;
  ReadPortServices();
  tcpEndpoints.clear();
  udpEndpoints.clear();
  held_ = std::move(held);
}

void ConnectionSnapshot::FillEndpoints(const std::vector<std::uint8_t>* tcpLeftOut,
                                       const std::vector<std::uint8_t>* udpLeftOut) {
  if (!held_)
    return;
  ForgetLookups();
  FillTcpEndpoints(held_->processes.get(), held_->tables, held_->families, tcpLeftOut);
  FillUdpEndpoints(held_->processes.get(), held_->tables, held_->families, udpLeftOut);
  ForgetLookups();
}

std::size_t ConnectionSnapshot::HeldCount(Transport transport) const {
  if (!held_)
    return 0;
  const FamilyCounts counts = CountsOf(transport, held_->tables, held_->families);
  return counts.v4 + counts.v6;
}

namespace {

// As FillOwner gives it: none for an owner that could not be seen and for a socket no process
// holds, so that such a row pairs with its socket again at the next refresh.
template <typename Row>
void HeldPid(const Row& row, EndpointKey& key) {
  if (row.ownerUnreadable || HolderOf(row) != SocketHolder::kProcess)
    key.pid.reset();
  else
    key.pid = row.pid;
}

}  // namespace

// The key the arrays would hold for the endpoint: the PID (none when its process could
// not be seen or no process holds it), the local address and port, and for TCP the remote ones.
void ConnectionSnapshot::HeldKeyAt(Transport transport, std::size_t at, EndpointKey& key) const {
  const RawTables& t = held_->tables;
  const std::size_t v4 = CountsOf(transport, t, held_->families).v4;
  const bool tcp = transport == Transport::Tcp;
  if (tcp && at < v4) {
    const RawTcpRow& row = t.tcp[at];
    HeldPid(row, key);
    AssignIpv4Text(row.localAddr, key.localIp);
    key.localPort = row.localPort;
    AssignIpv4Text(row.remoteAddr, key.remoteIp);
    key.remotePort = row.remotePort;
    key.state = row.state;
  } else if (tcp) {
    const RawTcp6Row& row = t.tcp6[at - v4];
    HeldPid(row, key);
    key.localIp = ZoneText(t, row.local);
    key.localPort = row.local.port;
    key.remoteIp = ZoneText(t, row.remote);
    key.remotePort = row.remote.port;
    key.state = row.state;
  } else if (at < v4) {
    const RawUdpRow& row = t.udp[at];
    HeldPid(row, key);
    AssignIpv4Text(row.localAddr, key.localIp);
    key.localPort = row.localPort;
    key.state = 0;
  } else {
    const RawUdp6Row& row = t.udp6[at - v4];
    HeldPid(row, key);
    key.localIp = ZoneText(t, row.local);
    key.localPort = row.local.port;
    key.state = 0;
  }
  if (!tcp) {
    key.remoteIp.clear();
    key.remotePort.reset();
  }
}

EndpointTraffic ConnectionSnapshot::HeldTrafficAt(std::size_t at) const {
  const RawTables& t = held_->tables;
  const std::size_t v4 = CountsOf(Transport::Tcp, t, held_->families).v4;
  if (at < v4)
    return {t.tcp[at].bytes, t.tcp[at].socketId};
  return {t.tcp6[at - v4].bytes, t.tcp6[at - v4].socketId};
}

// Rows of a source keep their own texts; only the families are chosen here. They carry no
// read time: their traffic is not counted.
void ConnectionSnapshot::ReadFromRowSource() {
  const IpFamilies families = Families();
  rows_->ReadRows(tcpEndpoints, udpEndpoints);
  readTime.reset();
  const auto leftOut = [families](const Endpoint& rec) {
    return rec.Ipv6 ? !families.ipv6 : !families.ipv4;
  };
  std::erase_if(tcpEndpoints, leftOut);
  std::erase_if(udpEndpoints, leftOut);
}

// The database is parsed again only when its text changed.
void ConnectionSnapshot::ReadPortServices() {
  std::string text = tables_.ServicesDatabase();
  if (text == servicesText_)
    return;
  services_ = PortServices(text);
  servicesText_ = std::move(text);
}

void ConnectionSnapshot::ForgetLookups() {
  identities_.clear();
  unreadableOwners_.clear();
  withoutProcess_.clear();
}

void ConnectionSnapshot::ReleaseTables() {
  held_.reset();
  EndpointList().swap(tcpEndpoints);
  EndpointList().swap(udpEndpoints);
}

}  // namespace halvane
