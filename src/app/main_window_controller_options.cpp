#include <exception>
#include <utility>

#include "app/column_choice.h"
#include "app/main_window_controller.h"

namespace halvane {

// ---- Check boxes

void MainWindowController::OptionBoxClicked(OptionBox box, bool checked) {
  ChangeCheckBox(box, checked);
}

void MainWindowController::SetOptionChecked(OptionBox box, bool checked) {
  ChangeCheckBox(box, checked);
}

// A box set to a new state, by a click or from code, runs its click handler; a box set to the
// state it has fires nothing.
void MainWindowController::ChangeCheckBox(OptionBox box, bool checked) {
  if (!options_.Set(box, checked))
    return;
  surface_.ShowChecked(box, checked);
  RunClickHandler(box);
}

// The box's effect follows its state whether or not the settings file takes it; a refused
// save is reported once the effect is done.
void MainWindowController::RunClickHandler(OptionBox box) {
  RunEffectOf(box);
  if (saveFailure_)
    std::rethrow_exception(std::exchange(saveFailure_, nullptr));
}

void MainWindowController::RunEffectOf(OptionBox box) {
  switch (box) {
    case OptionBox::ShowLocal:
      return OnShowLocalClicked();
    case OptionBox::AutoRefresh:
      return OnAutoRefreshClicked();
    case OptionBox::AlwaysTop:
      return OnAlwaysTopClicked();
    case OptionBox::ShowInfo:
      return OnShowInfoClicked();
    case OptionBox::ShowIpv6:
      return OnShowIpv6Clicked();
    case OptionBox::Highlight:
      return OnHighlightClicked();
    case OptionBox::ResolveNames:
      return OnResolveNamesClicked();
  }
}

// Each handler saves the box's state, then applies its effect.

void MainWindowController::OnShowLocalClicked() {
  SaveSetting(OptionBox::ShowLocal);
  // While the window is created the view is not set up yet; the first fill reads the box.
  if (!creating_)
    OnRefreshClicked();
}

void MainWindowController::OnAutoRefreshClicked() {
  SaveSetting(OptionBox::AutoRefresh);
  if (options_.Checked(OptionBox::AutoRefresh)) {
    // During a refresh the timer stays stopped; the refresh starts it as it ends.
    if (!refresh_.Running())
      refresh_.StartTimer();
  } else {
    refresh_.StopTimer();
  }
}

void MainWindowController::OnAlwaysTopClicked() {
  SaveSetting(OptionBox::AlwaysTop);
  topmost_ = options_.Checked(OptionBox::AlwaysTop);
  surface_.SetTopmost(topmost_);
}

void MainWindowController::OnShowInfoClicked() {
  SaveSetting(OptionBox::ShowInfo);
  const bool shown = options_.Checked(OptionBox::ShowInfo);
  for (const ColumnInfo& column : ViewColumns())
    if (column.fileInfo)
      columns_.Show(column.index, shown);
  if (shown_.Filtered())
    ApplyFilter();
}

// Leaves the IPv6 endpoints out of the reads, or takes them in again; effective at once
// through a refresh, as the loopback box is.
void MainWindowController::OnShowIpv6Clicked() {
  SaveSetting(OptionBox::ShowIpv6);
  snapshot_.SetFamilies({.ipv4 = true, .ipv6 = options_.Checked(OptionBox::ShowIpv6)});
  if (!creating_)
    OnRefreshClicked();
}

// New, changed and closed rows show in colour, or as before: the closed rows go at once and the
// view repaints.
void MainWindowController::OnHighlightClicked() {
  SaveSetting(OptionBox::Highlight);
  if (list_ && !options_.Checked(OptionBox::Highlight))
    list_->DropClosedRows();
  surface_.ViewChanged();
}

// The "目标主机" column shows and its names are looked up, or it hides, its cells empty, and no
// lookup runs.
void MainWindowController::OnResolveNamesClicked() {
  SaveSetting(OptionBox::ResolveNames);
  const bool on = options_.Checked(OptionBox::ResolveNames);
  columns_.Show(Index(Column::RemoteHost), on);
  if (on)
    NameRows();
  else
    ClearHostNames();
  if (!creating_)
    surface_.ViewChanged();
}

// ---- Settings file

void MainWindowController::LoadSettings() {
  const WindowOptions::States stored = options_.Load(texts_.exeDir);
  refresh_.SetInterval(options_.RefreshSeconds() * 1000);
  ApplyLoadedSettings(stored);
  columns_.Apply(options_.LoadColumns());
  // A remote host's window opens beside this machine's, not on top of it.
  if (!origin_.Remote()) {
    if (const std::optional<WindowPlace> place = options_.LoadPlace())
      surface_.RestorePlace(*place);
  }
}

void MainWindowController::ChooseRefreshSeconds(int seconds) {
  if (seconds == options_.RefreshSeconds())
    return;
  if (options_.SaveRefreshSeconds(seconds, texts_.exeDir))
    refresh_.SetInterval(seconds * 1000);
}

// Only values that differ from the layout's initial states are applied, in the boxes' order;
// setting the box runs its handler, which writes the value back. A file that refuses that is
// passed over without a message: the window still takes every stored option.
void MainWindowController::ApplyLoadedSettings(const WindowOptions::States& stored) {
  for (const OptionBox box : kAllOptions) {
    const bool value = WindowOptions::Of(stored, box);
    if (value == WindowOptions::Of(WindowOptions::kLayout, box))
      continue;
    try {
      SetOptionChecked(box, value);
    } catch (...) {
    }
  }
}

void MainWindowController::SaveSetting(OptionBox box) {
  try {
    options_.Save(box, texts_.exeDir);
  } catch (...) {
    if (!saveFailure_)
      saveFailure_ = std::current_exception();
  }
}

}  // namespace halvane
