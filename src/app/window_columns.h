#pragma once
#include <functional>
#include <map>

#include "app/window_options.h"
#include "app/window_surface.h"
#include "app/window_texts.h"
#include "view/column_options.h"

namespace halvane {

// The connection view's columns as the window shows them: which show, how wide the user made
// them, and the settings that keep both.
class WindowColumns {
 public:
  // `choiceMade` runs after the header's menu showed or hid a column.
  WindowColumns(IMainWindowSurface& surface, WindowOptions& options, const WindowTexts& texts,
                std::function<void()> choiceMade);

  bool Visible(int column) const { return columns_.IsVisible(column); }
  // The header's menu: shows or hides a column it offers, and saves the choice.
  void Choose(int column, bool shown);
  // The user dragged a column's edge; the width is saved as the window closes.
  void Resized(int column, int width);
  // An option shows or hides the column; the option keeps itself.
  void Show(int column, bool shown);
  // The layout the settings file holds.
  void Apply(const WindowOptions::ColumnLayout& layout);
  // Saves widths the user changed. Widths are a matter of looks: a file that refuses them as the
  // window closes says nothing.
  void SaveWidths();

 private:
  WindowOptions::ColumnLayout Current() const;

  IMainWindowSurface& surface_;
  WindowOptions& options_;
  const WindowTexts& texts_;
  std::function<void()> choiceMade_;
  ColumnOptions columns_;
  std::map<int, int> widths_;  // the widths the user gave, by column
  bool widthsChanged_ = false;
};

}  // namespace halvane
