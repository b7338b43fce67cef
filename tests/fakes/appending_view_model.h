#pragma once
#include "view/connection_view_model.h"

namespace halvane {

// The connection view with its row-by-row operations open: a row appended with an empty
// record (sorted at once) and a full sort on demand, as the reference list and the view's own
// tests use them.
class AppendingViewModel : public ConnectionViewModel {
 public:
  using ConnectionViewModel::AddRow;
  using ConnectionViewModel::SortRows;
};

}  // namespace halvane
