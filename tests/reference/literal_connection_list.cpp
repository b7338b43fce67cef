#include "reference/literal_connection_list.h"

#include "connlist/program_count.h"
#include "connlist/tcp_state_text.h"
#include "snapshot/unreadable_owner.h"

namespace halvane {
namespace {

constexpr const char* kProgramMarker = "@$!";
constexpr const char* kLoopback = "127.0.0.1";

bool SameTcpKey(const ConnectionRow& row, const Endpoint& rec) {
  return row.Process->PID == rec.Process->PID && row.LocalIP == rec.LocalIP &&
         row.LocalPort == rec.LocalPort && row.RemoteIP == rec.RemoteIP &&
         row.RemotePort == rec.RemotePort;
}

bool SameUdpKey(const ConnectionRow& row, const Endpoint& rec) {
  return row.Process->PID == rec.Process->PID && row.LocalIP == rec.LocalIP &&
         row.LocalPort == rec.LocalPort;
}

}  // namespace

bool LiteralConnectionList::IsLoopback(const ConnectionRow& rec) const {
  return rec.LocalIP == kLoopback && rec.RemoteIP == kLoopback;
}

// A name is collected unless the text already holds marker + name, even inside a longer name.
void LiteralConnectionList::CollectProgram(const std::string& name) {
  const std::string entry = kProgramMarker + name;
  if (programCountText_.find(entry) == std::string::npos)
    programCountText_ += entry;
}

void LiteralConnectionList::ShowProgramCount() {
  window_.SetAppCount(std::to_string(CountPrograms(programCountText_)));
}

ListRow* LiteralConnectionList::AddRowFrom(Endpoint& e, bool tcp, const char* mark) {
  ListRow* row = view_.AddRow();
  ConnectionRow& r = *view_.RecordOf(row);
  r.Protocol = tcp ? "TCP" : "UDP";
  if (tcp)
    r.StateCode = e.StateCode;
  r.LocalIP = e.LocalIP;
  r.LocalPort = e.LocalPort;
  if (tcp) {
    r.RemoteIP = e.RemoteIP;
    r.RemotePort = e.RemotePort;
  }
  r.Process.Edit().PID = e.Process->PID;
  r.Process.Edit().ProcessName = e.Process->ProcessName;
  r.Process.Edit().ProcessPath = e.Process->ProcessPath;
  if (!e.Process->ProcessPath.empty())
    r.Process.Edit().Description = e.Process->Description;
  else if (r.Process->ProcessName == "System")
    r.Process.Edit().Description = texts_.descSystem;
  else if (r.Process->PID == 0u)
    r.Process.Edit().Description = texts_.descIdle;
  else if (e.Process->Owner && !e.Process->Owner->User.empty())
    r.Process.Edit().Description = UnreadableOwnerDescription(e.Process->Owner->User.view());
  r.Process.Edit().Company = e.Process->Company;
  r.Mark = mark;
  // Counted before the loopback rule, so hidden loopback rows still count as programs.
  if (!e.Process->ProcessPath.empty())
    CollectProgram(r.Process->ProcessName.str());
  if (tcp && !window_.ShowLocalChecked() && IsLoopback(r)) {
    view_.DeleteRow(row);
    return nullptr;
  }
  return row;
}

void LiteralConnectionList::FillConnectionList() {
  snapshot_.ReadConnectionTables();
  programCountText_.clear();
  for (Endpoint& e : snapshot_.tcpEndpoints)
    AddRowFrom(e, true, "");
  for (Endpoint& e : snapshot_.udpEndpoints)
    AddRowFrom(e, false, "");
  window_.SetNetCount(std::to_string(view_.RowCount()));
  // The selection falls on the row that the running sorts left first, before the final sort.
  if (ListRow* first = view_.FirstRow()) {
    view_.SelectRow(first);
    view_.FocusRow(first);
  }
  view_.SortRows();
  ShowProgramCount();
}

void LiteralConnectionList::RefreshConnectionList() {
  snapshot_.ReadConnectionTables();
  MergeSnapshot();
}

// Pairs one existing row with the first endpoint of its key that no other row has taken; false
// when the row must go. Several sockets can share one key (SO_REUSEPORT listeners, UDP sockets
// of one process on one port): skipping the taken ones keeps one row per socket, where pairing
// them all with the first would add a new row for the others on every refresh.
bool LiteralConnectionList::ExamineRow(ListRow* row) {
  ConnectionRow& r = *view_.RecordOf(row);
  bool found = false;
  if (r.Protocol == "TCP") {
    for (Endpoint& e : snapshot_.tcpEndpoints) {
      if (e.Matched == "ok" || !SameTcpKey(r, e))
        continue;
      if (window_.ShowLocalChecked() || !IsLoopback(r)) {
        found = true;
        e.Matched = "ok";
        if (e.StateCode == r.StateCode) {
          r.Mark.clear();
        } else {
          r.Mark = "md";
          r.StateCode = e.StateCode;
        }
      }
      break;
    }
  } else {
    for (Endpoint& e : snapshot_.udpEndpoints) {
      if (e.Matched == "ok" || !SameUdpKey(r, e))
        continue;
      found = true;
      e.Matched = "ok";
      break;
    }
  }
  if (found && !r.Process->ProcessPath.empty())
    CollectProgram(r.Process->ProcessName.str());
  return found;
}

// A row whose endpoint went stays as a closed row while the window keeps them, unless it was
// closed already or the loopback option hides it.
bool LiteralConnectionList::KeepAsClosed(ListRow* row) {
  ConnectionRow& r = *view_.RecordOf(row);
  if (!window_.KeepClosedRows() || r.Closed)
    return false;
  if (r.Protocol == "TCP" && !window_.ShowLocalChecked() && IsLoopback(r))
    return false;
  r.Closed = true;
  r.Mark.clear();
  ++closedRows_;
  return true;
}

void LiteralConnectionList::MergeSnapshot() {
  programCountText_.clear();
  closedRows_ = 0;
  for (ListRow* row = view_.FirstRow(); row != nullptr;) {
    ListRow* next = view_.NextRow(row);
    const bool wasClosed = view_.RecordOf(row)->Closed;
    if (wasClosed || !ExamineRow(row)) {
      if (wasClosed || !KeepAsClosed(row))
        view_.DeleteRow(row);
    }
    row = next;
  }
  for (Endpoint& e : snapshot_.tcpEndpoints)
    if (e.Matched != "ok")
      AddRowFrom(e, true, "add");
  for (Endpoint& e : snapshot_.udpEndpoints)
    if (e.Matched != "ok")
      AddRowFrom(e, false, "add");
  view_.SortRows();
  window_.SetNetCount(std::to_string(view_.RowCount() - closedRows_));
  view_.TakeKeyboardFocus();
  if (view_.SelectedCount() == 0) {
    if (ListRow* first = view_.FirstRow()) {
      view_.SelectRow(first);
      view_.FocusRow(first);
    }
  }
  ShowProgramCount();
  view_.Repaint();
}

}  // namespace halvane
