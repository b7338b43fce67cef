/*
 * Fills one kept RowMenu from the record under the pointer or focus and the services' current
 * close ability, and tells the caller whether to pop it up.
 */
#include "app/row_menu_opener.h"

namespace halvane {

RowMenuOpener::RowMenuOpener(ConnectionViewModel& view, IAppServices& services, bool remoteRows)
    : view_(view), services_(services) {
  menu_.remoteRows = remoteRows;
}

bool RowMenuOpener::ForRow(ListRow* row) {
  return PrepareMenuForRow(menu_, view_.RecordOf(row), services_.CloseAbility());
}

bool RowMenuOpener::ForClick(int column) {
  return PrepareMenuForClick(menu_, column, view_.RecordOf(view_.FocusedRow()),
                             services_.CloseAbility());
}

ListRow* RowMenuOpener::ForMenuKey() {
  ListRow* focused = view_.FocusedRow();
  // Null when the preparation declines the focused row.
  return ForRow(focused) ? focused : nullptr;
}

}  // namespace halvane
