// The "目标主机" column: reverse lookups of the remote addresses, answered on the GUI thread.
#include "app/main_window_controller.h"

namespace halvane {

HostNameResolver* MainWindowController::HostNames() {
  if (hostNames_ || hostNamesUnavailable_)
    return hostNames_.get();
  std::unique_ptr<IReverseLookup> lookup = services_.MakeReverseLookup();
  hostNamesUnavailable_ = lookup == nullptr;
  if (lookup) {
    hostNames_ = std::make_unique<HostNameResolver>(
        std::move(lookup),
        [this](std::function<void()> task) { surface_.PostToGuiThread(std::move(task)); },
        [this](const HostNameResolver::Names& names) { HostNamesAnswered(names); });
  }
  return hostNames_.get();
}

// After a fill or a merge, with the rows in their order. A row's name changes in place; rows
// sorted by it are sorted again.
void MainWindowController::NameRows() {
  if (!options_.Checked(OptionBox::ResolveNames) || list_ == nullptr)
    return;
  HostNameResolver* names = HostNames();
  if (names == nullptr)
    return;
  bool changed = false;
  for (ListRow* row = viewModel_.FirstRow(); row != nullptr; row = viewModel_.NextRow(row)) {
    ConnectionRow& rec = row->record;
    if (rec.Closed || rec.RemoteIP.empty())
      continue;
    const std::string name = names->NameOf(rec.RemoteIP);
    if (rec.RemoteHost.view() != name) {
      rec.RemoteHost = name;
      changed = true;
    }
  }
  if (changed && viewModel_.SortColumn() == Index(Column::RemoteHost))
    viewModel_.SortRows();
}

// One batch of answers: the rows of those addresses take their names; one repaint, one sort
// when the view is sorted by the host, one filter pass when a filter is active.
void MainWindowController::HostNamesAnswered(const HostNameResolver::Names& names) {
  if (!options_.Checked(OptionBox::ResolveNames))
    return;
  IndexRowsByAddress();
  bool changed = false;
  for (const auto& [address, name] : names) {
    const auto rows = rowsByAddress_.find(address);
    if (rows == rowsByAddress_.end())
      continue;
    for (ListRow* row : rows->second) {
      if (row->record.Closed || row->record.RemoteHost.view() == name)
        continue;
      row->record.RemoteHost = name;
      changed = true;
    }
  }
  if (!changed)
    return;
  const bool sortedByHost = viewModel_.SortColumn() == Index(Column::RemoteHost);
  if (sortedByHost)
    viewModel_.SortRows();
  if (shown_.Filtered())
    ApplyFilter();
  else if (sortedByHost)
    surface_.ViewChanged();
  else
    surface_.CellsChanged();
}

void MainWindowController::IndexRowsByAddress() {
  if (indexedRowSet_ == viewModel_.RowSetGeneration())
    return;
  rowsByAddress_.clear();
  for (ListRow* row = viewModel_.FirstRow(); row != nullptr; row = viewModel_.NextRow(row)) {
    if (!row->record.RemoteIP.empty())
      rowsByAddress_[row->record.RemoteIP.str()].push_back(row);
  }
  indexedRowSet_ = viewModel_.RowSetGeneration();
}

void MainWindowController::ClearHostNames() {
  if (hostNames_)
    hostNames_->DropQueue();
  for (ListRow* row = viewModel_.FirstRow(); row != nullptr; row = viewModel_.NextRow(row))
    row->record.RemoteHost.clear();
}

}  // namespace halvane
