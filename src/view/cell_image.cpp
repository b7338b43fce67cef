#include "view/cell_image.h"

#include "view/column_table.h"

namespace halvane {

int VTSGetImageIndex(TImageListEx& smallIcons, const TMyRec* rec, int column) {
  if (rec == nullptr || column != Index(Column::Process))
    return -1;
  return smallIcons.IconIndexForFile(rec->Process->ProcessPath.str());
}

}  // namespace halvane
