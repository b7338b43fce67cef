/*
 * Turns a row's closed flag and refresh mark into a tint, and a tint into colours.
 */
#include "view/row_tint.h"

namespace halvane {

TintColour TintBackground(RowTint tint) {
  switch (tint) {
    case RowTint::Closed:
      return kClosedBackground;
    case RowTint::Changed:
      return kChangedBackground;
    default:
      return kAddedBackground;
  }
}

TintColour TintText(RowTint tint) {
  return tint == RowTint::Closed ? kClosedText : kTintedText;
}

RowTint TintOf(const ConnectionRow& rec, bool addedByLastMerge, bool highlight) {
  if (!highlight)
    return RowTint::None;
  // A closed row shows as closed whatever its mark. "add" tints only on the merge that set it,
  // while "md" tints for as long as the mark stays.
  if (rec.Closed)
    return RowTint::Closed;
  if (rec.Mark == "add" && addedByLastMerge)
    return RowTint::Added;
  if (rec.Mark == "md")
    return RowTint::Changed;
  return RowTint::None;
}

}  // namespace halvane
