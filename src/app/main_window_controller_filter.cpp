// The filter box and the export of the rows it shows.
#include "app/main_window_controller.h"
#include "text/ui_text.h"
#include "view/counter_sentence.h"

namespace halvane {

// Plain words look into the columns the view shows.
std::vector<int> MainWindowController::SearchedColumns() const {
  std::vector<int> columns;
  for (const ColumnInfo& info : ViewColumns())
    if (columns_.Visible(info.index))
      columns.push_back(info.index);
  return columns;
}

void MainWindowController::FilterChanged(const std::string& text) {
  if (text == filterText_)
    return;
  filterText_ = text;
  ApplyFilter();
}

// Also when the columns shown change: plain words look into other columns then.
void MainWindowController::ApplyFilter() {
  ViewFilter filter = MakeViewFilter(filterText_, SearchedColumns());
  surface_.ShowFilterProblems(filter.problems);
  shown_.SetFilter(std::move(filter.keep));
  KeepSelectionShown();
  ShowFilterCount();
  surface_.ViewChanged();
}

// A row the filter hides is neither selected nor focused: the first row shown takes over.
void MainWindowController::KeepSelectionShown() {
  if (!shown_.Filtered())
    return;
  const bool selectionShown =
      viewModel_.SelectedRow() == nullptr || shown_.IsShown(viewModel_.SelectedRow());
  const bool focusShown =
      viewModel_.FocusedRow() == nullptr || shown_.IsShown(viewModel_.FocusedRow());
  if (selectionShown && focusShown)
    return;
  ListRow* first = shown_.RowCount() != 0 ? shown_.RowAt(0) : nullptr;
  viewModel_.SelectRow(first);
  viewModel_.FocusRow(first);
}

void MainWindowController::ShowFilterCount() {
  const std::size_t connections = shown_.ConnectionCount();
  std::string text =
      shown_.Filtered() ? FilteredCountText(connections, shown_.RowCount() - connections) : "";
  if (text == filterCountText_)
    return;
  filterCountText_ = std::move(text);
  surface_.SetFilterCountText(filterCountText_);
}

void MainWindowController::RowsMerged() {
  NameRows();
  KeepSelectionShown();
  ShowFilterCount();
}

void MainWindowController::ExportClick() {
  const std::optional<ExportTarget> target = surface_.AskExportTarget();
  if (!target)
    return;
  std::vector<const ConnectionRow*> rows;
  rows.reserve(shown_.RowCount());
  for (std::size_t i = 0; i < shown_.RowCount(); ++i)
    if (const ConnectionRow& rec = shown_.RowAt(i)->record; !rec.Closed)
      rows.push_back(&rec);
  // Written beside the file and renamed over it: a failed write leaves no partial file.
  if (!services_.FileStore().Replace(target->path,
                                     ExportBytes(rows, target->format, target->byteOrderMark)))
    return surface_.ShowMessage(Tr(kMsgCannotExport) + target->path);
  // Say what went where: the rows shown, closed ones left out.
  surface_.ShowMessage(TrFormat(kMsgExported, {std::to_string(rows.size()), target->path}));
}

}  // namespace halvane
