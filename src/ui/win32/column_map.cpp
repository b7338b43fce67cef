/*
 * Keeps the shown columns sorted by their rank in DisplayOrder, so a binary search finds both
 * where a column is and where it would go.
 */
#include "ui/win32/column_map.h"

#include <algorithm>

#include "view/column_table.h"

namespace halvane {
namespace {

// Where a column stands in the display order; an unknown index after every column.
int Rank(int column) {
  const auto& order = DisplayOrder();
  const auto at = std::find(order.begin(), order.end(), column);
  // An absent column yields order.size(), one past the last rank.
  return static_cast<int>(at - order.begin());
}

bool Before(int a, int b) {
  return Rank(a) < Rank(b);
}

}  // namespace

int ColumnMap::Show(int column) {
  // Example: with display order {4, 1, 7} and shown {4, 7}, Show(1) lands before 7, returns 1 and
  // leaves shown as {4, 1, 7}.
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), column, Before);
  if (at != shown_.end() && *at == column)
    return -1;
  const int position = static_cast<int>(at - shown_.begin());
  shown_.insert(at, column);
  return position;
}

int ColumnMap::Hide(int column) {
  const int position = PositionOf(column);
  if (position >= 0)
    shown_.erase(shown_.begin() + position);
  return position;
}

int ColumnMap::ColumnAt(int position) const {
  // A position out of range, including a negative one, gives -1.
  return position >= 0 && position < Count() ? shown_[static_cast<std::size_t>(position)] : -1;
}

int ColumnMap::PositionOf(int column) const {
  const auto at = std::lower_bound(shown_.begin(), shown_.end(), column, Before);
  return at != shown_.end() && *at == column ? static_cast<int>(at - shown_.begin()) : -1;
}

}  // namespace halvane
