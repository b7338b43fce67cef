#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "connlist/list_view.h"
#include "connlist/program_count.h"
#include "connlist/row_pairing.h"
#include "connlist/row_traffic.h"
#include "snapshot/connection_snapshot.h"

namespace halvane {

// The texts given to rows of processes without a program file, unless the snapshot could not see
// the process at all: such a row keeps the description the snapshot gave it.
struct PathlessDescriptions {
  std::string descSystem;  // the process named "System"
  std::string descIdle;    // any other
};

// Turns snapshots into rows: the first fill, then merges of every later snapshot. Rows keep
// their place and values; vanished endpoints lose their row, changed TCP states are marked "md",
// new endpoints get rows marked "add".
class ConnectionList {
 public:
  ConnectionList(ConnectionSnapshot& snapshot, IListView& view, IListWindow& window,
                 PathlessDescriptions descriptions)
      : snapshot_(snapshot), view_(view), window_(window), texts_(std::move(descriptions)) {}

  void FillConnectionList();
  // The fill's second half, over the snapshot already read: every endpoint a row, none marked.
  void FillFromSnapshot();
  bool Empty() const { return view_.RowCount() == 0; }
  void RefreshConnectionList();

  // The merge half of a refresh, over the snapshot already read.
  void MergeSnapshot();

  // Takes the closed rows out at once (the highlight option was turned off).
  void DropClosedRows();

  // A refresh that reads the tables on another thread can pair the rows there as well:
  // NoteRowsForPairing on the GUI thread before the read starts, PairNotedRows on the reading
  // thread after ReadConnectionTables or ReadTablesOnly, then MergeSnapshot on the GUI thread.
  // After ReadTablesOnly the rows are paired with the tables as read and only the endpoints left
  // over are filled. Between the first and the last, only the view's order, the selection and
  // the loopback option may change; the merge pairs the rows itself when the order or the option
  // did.
  void NoteRowsForPairing();
  void PairNotedRows();

 private:
  struct NotedRows {
    std::uint64_t generation = 0;
    bool showLocal = true;
    std::vector<ListRow*> rows;
    std::vector<const ConnectionRow*> records;
    bool paired = false;
    RowPairing pairing;
    std::vector<RowTrafficUpdate> traffic;
  };

  // The process blocks rows take, by the endpoint's block: the same one, or a copy with the
  // description the row shows. Lives for one fill or merge.
  struct RowProcesses {
    const ProcessRec* lastEndpoint = nullptr;
    ProcessRef lastRow;
    std::unordered_map<const ProcessRec*, ProcessRef> byEndpoint;
  };

  RecText DescriptionOf(const Endpoint& e) const;
  ProcessRef RowProcessOf(const Endpoint& e, RowProcesses& made) const;
  static void CopyPortServices(const Endpoint& e, ConnectionRow& r);
  // Which endpoints of the array get a row: all, or those no row took at this refresh.
  enum class EndpointsToAdd { All, Unmatched };
  void AddRowsFor(EndpointList& endpoints, Transport transport, const char* mark,
                  EndpointsToAdd which, RowProcesses& processes, RowAdditions& additions);
  RowPairing PairWithHeldTables(const std::vector<const ConnectionRow*>& records, bool showLocal,
                                std::vector<RowTrafficUpdate>& traffic);
  std::vector<const ConnectionRow*> RecordsInOrder(std::vector<ListRow*>& rows) const;
  RowPairing CurrentPairing(std::vector<ListRow*>& rows, std::vector<RowTrafficUpdate>& traffic);
  std::optional<std::chrono::nanoseconds> SinceLastRead() const;
  void WriteChanges(const RowPairing& pairing, const std::vector<ListRow*>& rows);
  void WriteTraffic(std::vector<RowTrafficUpdate> traffic, const std::vector<ListRow*>& rows);
  bool HiddenByOptions(const ConnectionRow& rec) const;
  std::vector<ListRow*> CloseOrRemove(const RowPairing& pairing, const std::vector<ListRow*>& rows);
  void ShowNetCount();
  void SelectFirstIfNone();

  ConnectionSnapshot& snapshot_;
  IListView& view_;
  IListWindow& window_;
  PathlessDescriptions texts_;
  ProgramCountText programs_;
  std::unique_ptr<NotedRows> noted_;
  std::size_t closedRows_ = 0;  // rows of the view that are closed rows
  // When the rows' traffic was last read (ConnectionSnapshot::readTime).
  std::optional<std::chrono::nanoseconds> lastReadTime_;
};

}  // namespace halvane
