#pragma once
#include <string>
#include <utility>
#include <vector>

#include "connlist/connection_row.h"
#include "fakes/appending_view_model.h"
#include "snapshot/whole_number.h"
#include "view/connection_view_model.h"

namespace halvane::view_test {

// Appends the records in the given order: the view's sort column is none afterwards, so adding
// does not move them.
inline void AppendRowsInOrder(AppendingViewModel& view, const std::vector<ConnectionRow>& records) {
  view.SetSortColumn(ConnectionViewModel::kNoColumn);
  for (const ConnectionRow& rec : records)
    *view.RecordOf(view.AddRow()) = rec;
}

// The PIDs of the rows in display order.
inline std::vector<std::string> PidsInOrder(const ConnectionViewModel& view) {
  std::vector<std::string> pids;
  for (std::size_t i = 0; i < view.RowCount(); ++i)
    pids.push_back(NumberText(view.RowAt(i)->record.Process->PID));
  return pids;
}

// A row of that PID; an empty text gives a row without one.
inline ConnectionRow RecWithPid(std::string_view pid) {
  ConnectionRow rec;
  rec.Process.Edit().PID = WholeNumber<std::uint32_t>(pid);
  return rec;
}

}  // namespace halvane::view_test
