#include "connlist/connection_list.h"

#include "connlist/protocol_text.h"
#include "connlist/row_pairing.h"
#include "connlist/row_traffic.h"
#include "connlist/tcp_state_text.h"
#include "snapshot/unreadable_owner.h"
#include "text/ui_text.h"

namespace halvane {
namespace {

constexpr std::uint32_t kIdlePid = 0;
}  // namespace

// A row with a program file shows the file's description, and a row without a PID (its process
// could not be seen) the one the snapshot gave it. Without a file, the process named "System"
// shows the system's text and PID 0 the idle process's; any other process whose file could not
// be read says whose it is, when its account is known, and else nothing.
RecText ConnectionList::DescriptionOf(const Endpoint& e) const {
  const ProcessRec& process = *e.Process;
  if (!process.ProcessPath.empty() || !process.PID)
    return process.Description;
  if (process.ProcessName == "System")
    return texts_.descSystem;
  if (process.PID == kIdlePid)
    return texts_.descIdle;
  if (process.Owner && !process.Owner->User.empty())
    return UnreadableOwnerDescription(process.Owner->User.view());
  return RecText();
}

// Rows share the endpoint's block where they show its description; the rows of one block that
// show another share one copy.
ProcessRef ConnectionList::RowProcessOf(const Endpoint& e, RowProcesses& made) const {
  const ProcessRec* endpoint = e.Process.get();
  if (endpoint != nullptr && endpoint == made.lastEndpoint)
    return made.lastRow;
  ProcessRef row = e.Process;
  RecText description = DescriptionOf(e);
  if (!(description == e.Process->Description)) {
    const auto [at, added] = made.byEndpoint.try_emplace(endpoint);
    if (added) {
      at->second = e.Process;
      at->second.Edit().Description = std::move(description);
    }
    row = at->second;
  }
  made.lastEndpoint = endpoint;
  made.lastRow = row;
  return row;
}

// The names of the endpoint's ports.
void ConnectionList::CopyPortServices(const Endpoint& e, ConnectionRow& r) {
  r.LocalService = e.LocalService;
  r.RemoteService = e.RemoteService;
}

// New rows, one per endpoint in array order. A program is counted before the loopback rule, so
// a program whose only rows are hidden loopback connections still counts.
void ConnectionList::AddRowsFor(EndpointList& endpoints, Transport transport, const char* mark,
                                EndpointsToAdd which, RowProcesses& processes,
                                RowAdditions& additions) {
  const bool hideLoopback = !window_.ShowLocalChecked();
  const bool tcp = transport == Transport::Tcp;
  for (Endpoint& e : endpoints) {
    if (which == EndpointsToAdd::Unmatched && e.Matched == "ok")
      continue;
    ConnectionRow r;
    r.Protocol = ProtocolText(transport, e.Ipv6);
    r.StateCode = tcp ? e.StateCode : 0;
    r.LocalIP = e.LocalIP;
    r.LocalPort = e.LocalPort;
    if (tcp) {
      r.RemoteIP = e.RemoteIP;
      r.RemotePort = e.RemotePort;
    }
    r.Process = RowProcessOf(e, processes);
    r.Mark = mark;
    CopyPortServices(e, r);
    SetNewRowTraffic(e.Bytes, r);
    r.SocketId = e.SocketId;
    if (!r.Process->ProcessPath.empty())
      programs_.Collect(r.Process->ProcessName);
    ++additions.addCount;
    additions.lastDropped = tcp && hideLoopback && IsLoopbackRow(r);
    if (!additions.lastDropped)
      additions.Add(std::move(r));
  }
}

void ConnectionList::FillConnectionList() {
  snapshot_.ReadConnectionTables();
  FillFromSnapshot();
}

void ConnectionList::FillFromSnapshot() {
  noted_.reset();
  programs_.Clear();
  RowAdditions additions;
  RowProcesses processes;
  AddRowsFor(snapshot_.tcpEndpoints, Transport::Tcp, "", EndpointsToAdd::All, processes, additions);
  AddRowsFor(snapshot_.udpEndpoints, Transport::Udp, "", EndpointsToAdd::All, processes, additions);
  // The selection falls on the row that was first before the final sort.
  ListRow* first = view_.MergeRows({}, std::move(additions));
  closedRows_ = 0;
  ShowNetCount();
  if (first) {
    view_.SelectRow(first);
    view_.FocusRow(first);
  }
  window_.SetAppCount(std::to_string(programs_.Count()));
  lastReadTime_ = snapshot_.readTime;
}

// The rows are paired with the tables as read, before they become endpoints: only the
// endpoints no row takes are filled, so a refresh that changes little holds little more than
// its rows.
void ConnectionList::RefreshConnectionList() {
  NoteRowsForPairing();
  snapshot_.ReadTablesOnly();
  PairNotedRows();
  MergeSnapshot();
}

// The rows in display order into `rows`, and their records as the pairing reads them.
std::vector<const ConnectionRow*> ConnectionList::RecordsInOrder(
    std::vector<ListRow*>& rows) const {
  const std::size_t rowCount = view_.RowCount();
  std::vector<const ConnectionRow*> records(rowCount);
  rows.resize(rowCount);
  for (std::size_t i = 0; i < rowCount; ++i) {
    rows[i] = view_.RowAt(i);
    records[i] = view_.RecordOf(rows[i]);
  }
  return records;
}

void ConnectionList::NoteRowsForPairing() {
  noted_ = std::make_unique<NotedRows>();
  noted_->generation = view_.Generation();
  noted_->showLocal = window_.ShowLocalChecked();
  noted_->records = RecordsInOrder(noted_->rows);
}

void ConnectionList::PairNotedRows() {
  if (!noted_)
    return;
  if (snapshot_.HoldsTables()) {
    noted_->pairing = PairWithHeldTables(noted_->records, noted_->showLocal, noted_->traffic);
    noted_->paired = true;
    return;
  }
  noted_->pairing =
      PairRows(noted_->records, noted_->showLocal, snapshot_.tcpEndpoints, snapshot_.udpEndpoints);
  noted_->traffic = KeptRowTrafficUpdates(noted_->pairing, noted_->records, snapshot_.tcpEndpoints,
                                          SinceLastRead());
  noted_->paired = true;
}

// Pairs the rows with the held tables' endpoints and works out the kept rows' traffic, then
// fills the arrays with the endpoints left over: all the merge adds. Filled again each time, so
// the rows may be paired again with the same tables.
RowPairing ConnectionList::PairWithHeldTables(const std::vector<const ConnectionRow*>& records,
                                              bool showLocal,
                                              std::vector<RowTrafficUpdate>& traffic) {
  const auto keysOf = [this](Transport transport) {
    return [this, transport](std::size_t at, EndpointKey& key) {
      snapshot_.HeldKeyAt(transport, at, key);
    };
  };
  std::vector<std::uint8_t> tcpTaken, udpTaken;
  RowPairing pairing;
  {
    EndpointIndex tcpIndex(snapshot_.HeldCount(Transport::Tcp), Transport::Tcp,
                           keysOf(Transport::Tcp));
    EndpointIndex udpIndex(snapshot_.HeldCount(Transport::Udp), Transport::Udp,
                           keysOf(Transport::Udp));
    pairing = PairRows(records, showLocal, tcpIndex, udpIndex);
    tcpTaken = tcpIndex.TakenHere();
    udpTaken = udpIndex.TakenHere();
  }
  traffic = KeptRowTrafficUpdates(
      pairing, records, [this](std::uint32_t at) { return snapshot_.HeldTrafficAt(at); },
      SinceLastRead());
  snapshot_.FillEndpoints(&tcpTaken, &udpTaken);
  return pairing;
}

// The pairing made while the tables were read, with the traffic worked out then, when the rows,
// their order and the loopback option are still what they were then. Otherwise the rows are
// paired now: with the tables still held, or after the marks that pairing left on the
// endpoints are taken off again.
RowPairing ConnectionList::CurrentPairing(std::vector<ListRow*>& rows,
                                          std::vector<RowTrafficUpdate>& traffic) {
  const std::unique_ptr<NotedRows> noted = std::move(noted_);
  if (noted && noted->paired) {
    if (noted->generation == view_.Generation() && noted->showLocal == window_.ShowLocalChecked()) {
      rows = std::move(noted->rows);
      traffic = std::move(noted->traffic);
      return std::move(noted->pairing);
    }
    for (EndpointList* endpoints : {&snapshot_.tcpEndpoints, &snapshot_.udpEndpoints})
      for (Endpoint& e : *endpoints)
        e.Matched.clear();
  }
  const std::vector<const ConnectionRow*> records = RecordsInOrder(rows);
  if (snapshot_.HoldsTables())
    return PairWithHeldTables(records, window_.ShowLocalChecked(), traffic);
  RowPairing pairing =
      PairRows(records, window_.ShowLocalChecked(), snapshot_.tcpEndpoints, snapshot_.udpEndpoints);
  traffic = KeptRowTrafficUpdates(pairing, records, snapshot_.tcpEndpoints, SinceLastRead());
  return pairing;
}

// The time between the read before and this one; none when either read had no time.
std::optional<std::chrono::nanoseconds> ConnectionList::SinceLastRead() const {
  if (!lastReadTime_ || !snapshot_.readTime)
    return std::nullopt;
  return *snapshot_.readTime - *lastReadTime_;
}

// Kept rows lose their marks; TCP rows whose state changed take the new one and "md".
void ConnectionList::WriteChanges(const RowPairing& pairing, const std::vector<ListRow*>& rows) {
  for (const RowPairing::Change& change : pairing.changed) {
    ConnectionRow& r = *view_.RecordOf(rows[change.row]);
    if (change.stateCode == r.StateCode) {
      r.Mark.clear();
    } else {
      r.Mark = "md";
      r.StateCode = change.stateCode;
    }
  }
}

// Whether the loopback option or the families read leave the row out: such a row goes at
// once, since its endpoint did not close.
bool ConnectionList::HiddenByOptions(const ConnectionRow& rec) const {
  if (IsTcpProtocol(rec.Protocol) && !window_.ShowLocalChecked() && IsLoopbackRow(rec))
    return true;
  const IpFamilies families = snapshot_.Families();
  return IsIpv6Protocol(rec.Protocol) ? !families.ipv6 : !families.ipv4;
}

// The unpaired rows to delete. While closed rows are kept, a row whose endpoint went becomes a
// closed row instead, and the closed rows of the refresh before go.
std::vector<ListRow*> ConnectionList::CloseOrRemove(const RowPairing& pairing,
                                                    const std::vector<ListRow*>& rows) {
  const bool keepClosed = window_.KeepClosedRows();
  std::vector<ListRow*> removed;
  removed.reserve(pairing.removed.size());
  closedRows_ = 0;
  for (const std::uint32_t at : pairing.removed) {
    ConnectionRow& r = *view_.RecordOf(rows[at]);
    if (!keepClosed || r.Closed || HiddenByOptions(r)) {
      removed.push_back(rows[at]);
      continue;
    }
    r.Closed = true;
    r.Mark.clear();
    StopRowTraffic(r);
    ++closedRows_;
  }
  return removed;
}

void ConnectionList::ShowNetCount() {
  window_.SetNetCount(std::to_string(view_.RowCount() - closedRows_));
}

void ConnectionList::SelectFirstIfNone() {
  if (view_.SelectedCount() != 0)
    return;
  if (ListRow* first = view_.FirstRow()) {
    view_.SelectRow(first);
    view_.FocusRow(first);
  }
}

// Every kept TCP row takes its endpoint's traffic and socket: the rows whose traffic changed.
void ConnectionList::WriteTraffic(std::vector<RowTrafficUpdate> traffic,
                                  const std::vector<ListRow*>& rows) {
  for (RowTrafficUpdate& update : traffic) {
    ConnectionRow& rec = *view_.RecordOf(rows[update.row]);
    WriteRowTraffic(std::move(update), rec);
  }
}

void ConnectionList::MergeSnapshot() {
  std::vector<ListRow*> rows;
  std::vector<RowTrafficUpdate> traffic;
  RowPairing pairing = CurrentPairing(rows, traffic);
  WriteChanges(pairing, rows);
  WriteTraffic(std::move(traffic), rows);
  const std::vector<ListRow*> removed = CloseOrRemove(pairing, rows);
  rows = {};
  programs_ = std::move(pairing.programs);
  RowAdditions additions;
  RowProcesses processes;
  AddRowsFor(snapshot_.tcpEndpoints, Transport::Tcp, "add", EndpointsToAdd::Unmatched, processes,
             additions);
  AddRowsFor(snapshot_.udpEndpoints, Transport::Udp, "add", EndpointsToAdd::Unmatched, processes,
             additions);
  view_.MergeRows(removed, std::move(additions));
  lastReadTime_ = snapshot_.readTime;
  ShowNetCount();
  view_.TakeKeyboardFocus();
  SelectFirstIfNone();
  window_.SetAppCount(std::to_string(programs_.Count()));
  view_.Repaint();
}

void ConnectionList::DropClosedRows() {
  if (closedRows_ == 0)
    return;
  std::vector<ListRow*> closed;
  for (std::size_t i = 0; i < view_.RowCount(); ++i)
    if (ListRow* row = view_.RowAt(i); view_.RecordOf(row)->Closed)
      closed.push_back(row);
  closedRows_ = 0;
  view_.MergeRows(closed, RowAdditions());
  SelectFirstIfNone();
  view_.Repaint();
}

}  // namespace halvane
