#pragma once
#include <string_view>

#include "connlist/connection_row.h"

namespace halvane {

// Byte comparison with ASCII a-z folded to A-Z: the first differing pair decides by its
// unsigned difference, a prefix sorts first. Other bytes (Chinese text too) compare as they are.
int CompareFolded(std::string_view a, std::string_view b);

// The text a column sorts by (its entry in the column table), or null for the columns that
// never order rows.
const RecText* SortFieldOf(const ConnectionRow& rec, int column);

// CompareRows: negative, zero or positive for row 1 before, equal to or after row 2, by
// their texts of the column compared as its sort kind says (CompareCells).
int CompareRows(const ConnectionRow* rec1, const ConnectionRow* rec2, int column);

}  // namespace halvane
