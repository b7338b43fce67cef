/*
 * Connects the connection view's callbacks to the form: cell text, icon and tint for each row,
 * header and column clicks, the row menu and keyboard commands. Each callback looks up the row's
 * record through VTS_ and passes it, with the form's own settings, to a free function of the same
 * name or to the form's button handlers.
 */
#include "app/form_netrova.h"
#include "view/cell_image.h"
#include "view/columns.h"
#include "view/header_click.h"
#include "view/row_menu.h"

namespace halvane {

// The handlers the connection view calls while it paints and takes mouse input.

std::string TFormNetrova::VTSGetText(ListRow* row, int column) {
  return CellText(VTS_.RecordOf(row), column, FTextNotEnabled);
}

// The form method has the same name, so the qualified call below reaches the free function and not
// this method.
int TFormNetrova::VTSGetImageIndex(ListRow* row, int column) {
  // A remote host's program paths name no file of this machine.
  if (origin_.Remote())
    return -1;
  return halvane::VTSGetImageIndex(FSmallIcons, VTS_.RecordOf(row), column);
}

RowTint TFormNetrova::VTSGetTint(ListRow* row) {
  const TMyRec* rec = VTS_.RecordOf(row);
  if (rec == nullptr)
    return RowTint::None;
  // A row whose record is gone gets no tint. Otherwise the tint depends on the record, on whether
  // the last merge added the row, and on the Highlight option.
  return TintOf(*rec, VTS_.AddedByLastMerge(row), options_.Checked(OptionBox::Highlight));
}

void TFormNetrova::VTSHeaderClick(int clickedColumn) {
  // The view is sorted first, and the front end is told afterwards, so it redraws the sorted rows.
  halvane::VTSHeaderClick(VTS_, clickedColumn);
  surface_.ViewChanged();
}

bool TFormNetrova::VTSGetPopupMenu(ListRow* row) {
  return halvane::VTSGetPopupMenu(PmTree, VTS_.RecordOf(row));
}

bool TFormNetrova::VTSColumnClick(int column) {
  return halvane::VTSColumnClick(PmTree, column, VTS_.RecordOf(VTS_.FocusedRow()));
}

void TFormNetrova::VTSKeyCommand(ViewKey key) {
  // Refresh and Filter are handled before the focused row is looked up, so they work even when no
  // row is focused.
  if (key == ViewKey::Refresh)
    return BTNRefreshClick();
  if (key == ViewKey::Filter)
    return surface_.FocusFilter();
  ListRow* focused = VTS_.FocusedRow();
  // The row menu's check on the focused row decides whether CopyReport, EndProcess and Details
  // run. When it refuses, the key does nothing.
  if (!VTSGetPopupMenu(focused))
    return;  // no row: no command
  switch (key) {
    case ViewKey::CopyReport:
      return NCopyClick();
    case ViewKey::EndProcess:
      return BTNEndProClick();
    case ViewKey::Details:
      return VTSDblClick();
    case ViewKey::Refresh:
    case ViewKey::Filter:
      break;
  }
}

ListRow* TFormNetrova::VTSMenuKey() {
  ListRow* focused = VTS_.FocusedRow();
  // Same check as VTSKeyCommand: the menu key gets the focused row only when its menu may open,
  // otherwise nullptr.
  return VTSGetPopupMenu(focused) ? focused : nullptr;
}

}  // namespace halvane
