#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/list_harness.h"
#include "merge/synthetic_system.h"

namespace halvane::bench {

// A list filled from a synthetic system of `rowCount` rows, and its records in the view's
// order. `unsorted`: the view keeps the order of the fill (no sort column), as a list that was
// never sorted.
struct FilledSyntheticList {
  FilledSyntheticList(std::size_t rowCount, std::uint64_t seed, bool unsorted)
      : system(rowCount, seed),
        snapshot(system.Tables(), system.Identity()),
        harness(snapshot, true) {
    if (unsorted)
      harness.view.SetSortColumn(ConnectionViewModel::kNoColumn);
    harness.list.FillConnectionList();
    CollectRecords();
  }

  // The records again, after a refresh changed the rows.
  void CollectRecords() {
    records.clear();
    for (ListRow* row = harness.view.FirstRow(); row; row = harness.view.NextRow(row))
      records.push_back(harness.view.RecordOf(row));
  }

  SyntheticSystem system;
  ConnectionSnapshot snapshot;
  ListHarness harness;
  std::vector<const ConnectionRow*> records;
};

}  // namespace halvane::bench
