#include "app/main_window_controller.h"
#include "view/cell_image.h"
#include "view/columns.h"
#include "view/header_click.h"
#include "view/row_menu.h"

namespace halvane {

// The handlers the connection view calls while it paints and takes mouse input.

std::string MainWindowController::CellText(ListRow* row, int column) {
  return halvane::CellText(viewModel_.RecordOf(row), column, texts_.textNotEnabled);
}

int MainWindowController::CellImageIndex(ListRow* row, int column) {
  // A remote host's program paths name no file of this machine.
  if (origin_.Remote())
    return -1;
  return halvane::CellImageIndex(smallIcons_, viewModel_.RecordOf(row), column);
}

RowTint MainWindowController::RowTintOf(ListRow* row) {
  const ConnectionRow* rec = viewModel_.RecordOf(row);
  if (rec == nullptr)
    return RowTint::None;
  return TintOf(*rec, viewModel_.AddedByLastMerge(row), options_.Checked(OptionBox::Highlight));
}

void MainWindowController::OnHeaderClicked(int clickedColumn) {
  halvane::OnHeaderClicked(viewModel_, clickedColumn);
  surface_.ViewChanged();
}

bool MainWindowController::PrepareMenuForRow(ListRow* row) {
  return halvane::PrepareMenuForRow(rowMenu_, viewModel_.RecordOf(row), services_.CloseAbility());
}

bool MainWindowController::PrepareMenuForClick(int column) {
  return halvane::PrepareMenuForClick(
      rowMenu_, column, viewModel_.RecordOf(viewModel_.FocusedRow()), services_.CloseAbility());
}

void MainWindowController::OnViewKey(ViewKey key) {
  if (key == ViewKey::Refresh)
    return OnRefreshClicked();
  if (key == ViewKey::Filter)
    return surface_.FocusFilter();
  ListRow* focused = viewModel_.FocusedRow();
  if (!PrepareMenuForRow(focused))
    return;  // no row: no command
  switch (key) {
    case ViewKey::CopyReport:
      return OnCopyChosen();
    case ViewKey::EndProcess:
      return OnEndProcessClicked();
    case ViewKey::Details:
      return OnRowDoubleClicked();
    case ViewKey::CloseConnection:
      if (rowMenu_.closeConnectionItem)
        OnCloseConnectionChosen();
      return;
    case ViewKey::Refresh:
    case ViewKey::Filter:
      break;
  }
}

ListRow* MainWindowController::OnMenuKey() {
  ListRow* focused = viewModel_.FocusedRow();
  return PrepareMenuForRow(focused) ? focused : nullptr;
}

}  // namespace halvane
