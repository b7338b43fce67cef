#include "snapshot/connection_snapshot.h"

#include "snapshot/text_forms.h"
#include "snapshot/unreadable_owner.h"

namespace halvane {

// Name, path, then version strings of the path. A process is looked up once per snapshot: its
// other endpoints copy what the first one found, so a server with thousands of connections
// costs one lookup, and every row of one process shows the same identity.
void ConnectionSnapshot::FillIdentity(const IProcessSnapshot* processes, std::uint32_t pid,
                                      File_Rec& rec) {
  auto [known, isNew] = identities_.try_emplace(pid);
  ProcessIdentityText& id = known->second;
  if (isNew) {
    id.name = processes ? processes->GetProcessNameByPid(pid) : std::string();
    const std::string path = identity_.GetProcessPathByPid(pid);
    std::string company;
    id.description = identity_.GetFileVersionStrings(path, company);
    id.path = path;
    id.company = company;
    id.startTime = identity_.ProcessStartTime(pid);
  }
  rec.ProcessName = id.name;
  rec.ProcessPath = id.path;
  rec.Description = id.description;
  rec.Company = id.company;
  rec.StartTime = id.startTime;
}

// A row whose process could not be seen shows no PID and no identity, only which account runs
// it. Each account is looked up once per snapshot, and its rows share one description.
void ConnectionSnapshot::FillUnreadableOwner(std::uint32_t uid, File_Rec& rec) {
  auto [known, isNew] = unreadableOwners_.try_emplace(uid);
  if (isNew) {
    known->second = UnreadableOwnerDescription(AccountText(uid, identity_.AccountName(uid)));
  }
  rec.PID.clear();
  rec.ProcessName.clear();
  rec.ProcessPath.clear();
  rec.Description = known->second;
  rec.Company.clear();
  rec.StartTime = 0;
}

template <typename Row>
void ConnectionSnapshot::FillOwner(const IProcessSnapshot* processes, const Row& row,
                                   File_Rec& rec) {
  if (row.ownerUnreadable) {
    FillUnreadableOwner(row.ownerUid, rec);
    return;
  }
  AssignPidText(row.pid, rec.PID);
  FillIdentity(processes, row.pid, rec);
}

// The arrays keep the elements of the last snapshot and every field is written over.
void ConnectionSnapshot::FillTcpRecs(const IProcessSnapshot* processes,
                                     const std::vector<RawTcpRow>& tcp) {
  TcpRecs.resize(tcp.size());
  for (std::size_t i = 0; i < tcp.size(); ++i) {
    const RawTcpRow& row = tcp[i];
    File_Rec& rec = TcpRecs[i];
    rec.StateCode = row.state;
    AssignIpv4Text(row.localAddr, rec.LocalIP);
    AssignPortText(row.localPort, rec.LocalPort);
    AssignIpv4Text(row.remoteAddr, rec.RemoteIP);
    AssignPortText(row.remotePort, rec.RemotePort);
    FillOwner(processes, row, rec);
    rec.Matched.clear();
  }
}

void ConnectionSnapshot::FillUdpRecs(const IProcessSnapshot* processes,
                                     const std::vector<RawUdpRow>& udp) {
  UdpRecs.resize(udp.size());
  for (std::size_t i = 0; i < udp.size(); ++i) {
    const RawUdpRow& row = udp[i];
    File_Rec& rec = UdpRecs[i];
    rec.StateCode = 0;
    AssignIpv4Text(row.localAddr, rec.LocalIP);
    AssignPortText(row.localPort, rec.LocalPort);
    rec.RemoteIP.clear();
    rec.RemotePort.clear();
    FillOwner(processes, row, rec);
    rec.Matched.clear();
  }
}

void ConnectionSnapshot::ReadConnectionTables() {
  // One process snapshot serves every name lookup of both tables.
  const std::unique_ptr<IProcessSnapshot> processes = identity_.CreateProcessSnapshot();
  ForgetLookups();
  RawTables tables = tables_.ReadTables();
  FillTcpRecs(processes.get(), tables.tcp);
  // Each raw table goes as soon as its array is filled.
  tables.tcp = {};
  FillUdpRecs(processes.get(), tables.udp);
  ForgetLookups();
}

void ConnectionSnapshot::ForgetLookups() {
  identities_.clear();
  unreadableOwners_.clear();
}

void ConnectionSnapshot::ReleaseTables() {
  FileRecArray().swap(TcpRecs);
  FileRecArray().swap(UdpRecs);
}

}  // namespace halvane
