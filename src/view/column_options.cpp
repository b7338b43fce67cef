/*
 * Keeps each column's 16-bit option set, starting from ViewColumns' visibility at start, and
 * ignores indexes out of range.
 */
#include "view/column_options.h"

namespace halvane {
namespace {

bool IsColumn(int column) {
  return column >= 0 && column < kColumnCount;
}

}  // namespace

ColumnOptions::ColumnOptions() {
  for (const ColumnInfo& column : ViewColumns()) {
    options_[column.index] = column.visibleAtStart ? kShownColumnOptions : kHiddenColumnOptions;
  }
}

std::uint16_t ColumnOptions::Options(int column) const {
  return IsColumn(column) ? options_[column] : 0;
}

void ColumnOptions::SetOptions(int column, std::uint16_t options) {
  if (IsColumn(column))
    options_[column] = options;
}

void ColumnOptions::ShowFileInfoColumns(bool shown) {
  for (const ColumnInfo& column : ViewColumns()) {
    // The whole set is replaced, not just coVisible, so other flags set through SetOptions on
    // these columns are reset.
    if (column.fileInfo)
      SetOptions(column.index, shown ? kShownColumnOptions : kHiddenColumnOptions);
  }
}

}  // namespace halvane
