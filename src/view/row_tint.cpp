#include "view/row_tint.h"

namespace halvane {

RowTint TintOf(const TMyRec& rec, bool addedByLastMerge, bool highlight) {
  if (!highlight)
    return RowTint::None;
  if (rec.Mark == "add" && addedByLastMerge)
    return RowTint::Added;
  if (rec.Mark == "md")
    return RowTint::Changed;
  return RowTint::None;
}

}  // namespace halvane
