#pragma once
#include <string_view>

#include "connlist/connection_row.h"
#include "view/cell_order.h"

namespace halvane {

// Byte comparison with ASCII a-z folded to A-Z: the first differing pair decides by its
// unsigned difference, a prefix sorts first. Other bytes (Chinese text too) compare as they are.
int CompareFolded(std::string_view a, std::string_view b);

// Whether rows compare by the column at all: false for an index that is no column and for the
// columns that never order rows.
bool ColumnSorts(int column);
// What the row sorts by under the column (ColumnCell); an empty cell where the column never
// orders rows.
CellValue SortCellOf(const ConnectionRow& rec, int column);

// CompareRows: negative, zero or positive for row 1 before, equal to or after row 2, by
// their cells of the column (CompareCellValues).
int CompareRows(const ConnectionRow* rec1, const ConnectionRow* rec2, int column);

}  // namespace halvane
