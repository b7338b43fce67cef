#pragma once
#include <string>

#include "connlist/connection_row.h"
#include "view/column_table.h"

namespace halvane {

// Follows the path of a program whose file was deleted or replaced while it runs.
inline constexpr const char* kDeletedProgramMark = " (已删除)";

inline constexpr int kManageColumn = Index(Column::Manage);
// The tree column: the incremental search goes by it once the rows were clicked.
inline constexpr int kTreeColumn = Index(Column::ProcessId);

// CellText: the text of one cell, as the column table says: its record field, `textNotEnabled`
// for every row, or empty; unknown columns are empty.
std::string CellText(const ConnectionRow* rec, int column, const std::string& textNotEnabled);

}  // namespace halvane
