/*
 * Keeps the column options, the surface's columns and a width map in step. The settings receive
 * only the columns whose visibility differs from their start state, plus the widths the user set.
 * Choose saves at once with no catch, while Resized only marks widths changed until SaveWidths
 * writes them.
 */
#include "app/window_columns.h"

#include "app/column_choice.h"
#include "view/column_table.h"

namespace halvane {

WindowColumns::WindowColumns(IMainWindowSurface& surface, WindowOptions& options,
                             const WindowTexts& texts, std::function<void()> choiceMade)
    : surface_(surface), options_(options), texts_(texts), choiceMade_(std::move(choiceMade)) {}

void WindowColumns::Choose(int column, bool shown) {
  const ColumnInfo* info = FindColumn(column);
  // Unknown columns, unchoosable ones and columns already in the asked state change nothing and
  // save nothing.
  if (info == nullptr || !info->choosable || Visible(column) == shown)
    return;
  Show(column, shown);
  choiceMade_();
  options_.SaveColumns(Current(), texts_.exeDir);
}

void WindowColumns::Resized(int column, int width) {
  // Widths outside the allowed range are ignored, not clamped.
  if (FindColumn(column) == nullptr || width < kNarrowestColumn || width > kWidestColumn)
    return;
  auto [at, isNew] = widths_.try_emplace(column, width);
  // A new column's width is recorded; an unchanged width leaves widthsChanged_ as it was.
  if (!isNew && at->second == width)
    return;
  at->second = width;
  widthsChanged_ = true;
}

void WindowColumns::Show(int column, bool shown) {
  columns_.SetOptions(column, shown ? kShownColumnOptions : kHiddenColumnOptions);
  surface_.SetColumnVisible(column, shown);
}

// A column listed both as shown and as hidden stays hidden.
void WindowColumns::Apply(const WindowOptions::ColumnLayout& layout) {
  for (const int column : layout.shown)
    Show(column, true);
  for (const int column : layout.hidden)
    Show(column, false);
  for (const auto& [column, width] : layout.widths)
    surface_.SetColumnWidth(column, width);
  // The map is replaced whole, so widths the layout lacks are forgotten; widthsChanged_ is left as
  // it was.
  widths_ = layout.widths;
}

void WindowColumns::SaveWidths() {
  if (!widthsChanged_)
    return;
  // If saving fails, widthsChanged_ stays set, so a later call tries again.
  try {
    options_.SaveColumns(Current(), texts_.exeDir);
    widthsChanged_ = false;
  } catch (...) {
  }
}

WindowOptions::ColumnLayout WindowColumns::Current() const {
  WindowOptions::ColumnLayout layout;
  for (const ColumnInfo& info : ViewColumns()) {
    // Only choosable columns whose visibility differs from the start are listed; for example, a
    // column hidden at start and now shown goes to shown.
    if (!info.choosable || Visible(info.index) == info.visibleAtStart)
      continue;
    (info.visibleAtStart ? layout.hidden : layout.shown).push_back(info.index);
  }
  layout.widths = widths_;
  return layout;
}

}  // namespace halvane
