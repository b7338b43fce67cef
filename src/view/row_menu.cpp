#include "view/row_menu.h"

#include "view/columns.h"

namespace halvane {

void PrepareRowMenu(RowMenuState& menu, const TMyRec& rec) {
  // Without a program file there is nothing to show, end, locate or inspect. A closed row offers
  // no command at all, copy neither; NCopy itself is left alone.
  const bool enabled = !rec.ProcessPath.empty() && !rec.Closed;
  menu.NProcInfo = enabled;
  const bool onThisMachine = enabled && !menu.remoteRows;
  menu.NEndProc = onThisMachine;
  menu.NLocate = onThisMachine;
  menu.NProperty = onThisMachine;
  menu.rowClosed = rec.Closed;
}

bool VTSGetPopupMenu(RowMenuState& menu, const TMyRec* rec) {
  if (rec == nullptr)
    return false;  // below the last row
  PrepareRowMenu(menu, *rec);
  return true;
}

bool VTSColumnClick(RowMenuState& menu, int column, const TMyRec* focusedRec) {
  if (column != kManageColumn || focusedRec == nullptr)
    return false;
  PrepareRowMenu(menu, *focusedRec);
  return true;
}

}  // namespace halvane
