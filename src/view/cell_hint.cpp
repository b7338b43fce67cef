#include "view/cell_hint.h"

#include "view/column_table.h"

namespace halvane {

std::string CellHint(const ConnectionRow* rec, int column) {
  if (rec == nullptr || column != Index(Column::Process))
    return {};
  const ProcessRec& process = *rec->Process;
  if (process.PID || !process.ProcessName.empty() || !process.Owner || process.Owner->User.empty())
    return {};
  return "(" + std::string(process.Owner->User.view()) + ")";
}

}  // namespace halvane
