/*
 * Routes the connection view's header clicks and keys to sorting, refresh, the filter box and the
 * row commands. Number keys pick a sortable column the way a header click would. Row keys first
 * need the focused row to get a prepared menu, then act only where that menu offers the item.
 */
#include "app/main_window_controller.h"
#include "view/column_table.h"
#include "view/header_click.h"

namespace halvane {

// The handlers the connection view calls for a header click and for its keys.

void MainWindowController::OnHeaderClicked(int clickedColumn) {
  halvane::OnHeaderClicked(viewModel_, clickedColumn);
  surface_.ViewChanged();
}

void MainWindowController::OnSortKey(int number) {
  int seen = 0;
  for (int column : DisplayOrder()) {
    if (!columns_.Visible(column) || !InfoOf(static_cast<Column>(column)).clickSorts)
      continue;
    // Counting starts at 1 over visible, click-sortable columns in display order; a number beyond
    // their count, or below 1, does nothing.
    if (++seen == number)
      return OnHeaderClicked(column);
  }
}

void MainWindowController::OnViewKey(ViewKey key) {
  if (key == ViewKey::Refresh)
    return OnRefreshClicked();
  if (key == ViewKey::Filter)
    return surface_.FocusFilter();
  ListRow* focused = viewModel_.FocusedRow();
  if (!menuOpener_.ForRow(focused))
    return;  // no row: no command
  switch (key) {
    case ViewKey::CopyReport:
      return OnCopyChosen();
    case ViewKey::EndProcess:
      if (menuOpener_.Menu().endProcessItem)
        OnEndProcessChosen(/*askFirst=*/true);
      return;
    case ViewKey::Details:
      return OnRowDoubleClicked();
    case ViewKey::CloseConnection:
      if (menuOpener_.Menu().closeConnectionItem)
        OnCloseConnectionChosen();
      return;
    // Handled above; listed so the switch covers every key.
    case ViewKey::Refresh:
    case ViewKey::Filter:
      break;
  }
}

}  // namespace halvane
