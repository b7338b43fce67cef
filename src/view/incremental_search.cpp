/*
 * Type-ahead search over the connection list: each key extends the search text, or restarts it
 * after a pause, and rows are then scanned from the focused one with wraparound. The first row
 * whose focus-column cell text starts with the text is focused and selected.
 */
#include "view/incremental_search.h"

#include "view/columns.h"

namespace halvane {
namespace {

bool RowMatches(ConnectionViewModel& view, ListRow* row, int focusColumn,
                const std::string& textNotEnabled, const std::string& searchText) {
  return CellText(view.RecordOf(row), focusColumn, textNotEnabled).starts_with(searchText);
}

}  // namespace

IncrementalSearch::Result IncrementalSearch::KeyTyped(ConnectionViewModel& view,
                                                      const std::string& utf8Char,
                                                      std::int64_t nowMs, int focusColumn,
                                                      const std::string& textNotEnabled,
                                                      const ShownRows* shown) {
  // A gap of exactly 200 ms still continues the text; 201 ms starts a new one.
  if (!started_ || nowMs - lastKeyMs_ > kTimeoutMs)
    text_.clear();
  started_ = true;
  lastKeyMs_ = nowMs;
  text_ += utf8Char;

  // Before the first click into the rows there is no focus column, and no text to compare.
  if (focusColumn == ConnectionViewModel::kNoColumn || text_.empty())
    return Result::NotFound;
  const std::size_t count = shown ? shown->RowCount() : view.RowCount();
  const ListRow* focused = view.FocusedRow();
  std::size_t start = focused ? focused->index : 0;
  // A focused row that the filter hides starts the scan at shown position 0.
  if (shown)
    start = shown->IsShown(focused) ? shown->PositionOf(focused) : 0;
  for (std::size_t step = 0; step < count; ++step) {
    // With 5 rows and start 3, the scan tries 3, 4, 0, 1, 2, so the focused row is tried first;
    // with no rows the loop never runs.
    const std::size_t at = (start + step) % count;
    ListRow* row = shown ? shown->RowAt(at) : view.RowAt(at);
    if (!RowMatches(view, row, focusColumn, textNotEnabled, text_))
      continue;
    view.FocusRow(row);
    view.SelectRow(row);
    return Result::Found;
  }
  return Result::NotFound;
}

}  // namespace halvane
