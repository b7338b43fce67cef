#pragma once
#include "connlist/connection_row.h"
#include "view/icon_list.h"

namespace halvane {

// CellImageIndex: the program icon of the process column, an index into the view's
// small icon list; -1 (no icon) for every other column, for no row and when the file has no icon.
int CellImageIndex(IconList& smallIcons, const ConnectionRow* rec, int column);

}  // namespace halvane
