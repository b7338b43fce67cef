#pragma once
#include <string>

#include "app/row_origin.h"
#include "app/window_options.h"
#include "app/window_texts.h"
#include "view/connection_view_model.h"
#include "view/icon_list.h"
#include "view/row_tint.h"

namespace halvane {

struct IconBackends {
  ISystemIcons& systemIcons;
  IImageStore& smallImages;
  IImageStore& largeImages;
};

// What the connection view paints for a row: each cell's text, the process's icon and the tint
// that shows what the last refresh did. It keeps the window's two icon lists.
class RowAppearance {
 public:
  RowAppearance(ConnectionViewModel& view, const RowOrigin& origin, const WindowOptions& options,
                const WindowTexts& texts, IconBackends icons);

  std::string CellText(ListRow* row, int column) const;
  // The grey text an empty cell shows about why it is empty (CellHint).
  std::string CellHintText(ListRow* row, int column) const;
  int CellImageIndex(ListRow* row, int column);  // own index into SmallIcons(), or -1
  RowTint RowTintOf(ListRow* row) const;         // how the row shows the last refresh

  IconList& SmallIcons() { return smallIcons_; }  // 16 x 16, the process column's
  IconList& LargeIcons() { return largeIcons_; }  // the details dialog's

 private:
  ConnectionViewModel& view_;
  const RowOrigin& origin_;
  const WindowOptions& options_;
  const WindowTexts& texts_;
  IconList smallIcons_;
  IconList largeIcons_;
};

}  // namespace halvane
