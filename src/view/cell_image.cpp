/*
 * Looks up the process column's icon by program path; -1 for other columns or no row.
 */
#include "view/cell_image.h"

#include "view/column_table.h"

namespace halvane {

int CellImageIndex(IconList& smallIcons, const ConnectionRow* rec, int column) {
  if (rec == nullptr || column != Index(Column::Process))
    return -1;
  return smallIcons.IconIndexForFile(rec->Process->ProcessPath.str());
}

}  // namespace halvane
