/*
 * Answers the connection view's paint queries by looking up each row's record through the view
 * model and passing it to the shared cell, hint, icon and tint functions, with the window's texts,
 * options and two icon lists as their inputs.
 */
#include "app/row_appearance.h"

#include "view/cell_hint.h"

#include "view/cell_image.h"
#include "view/columns.h"

namespace halvane {

RowAppearance::RowAppearance(ConnectionViewModel& view, const RowOrigin& origin,
                             const WindowOptions& options, const WindowTexts& texts,
                             IconBackends icons)
    : view_(view),
      origin_(origin),
      options_(options),
      texts_(texts),
      smallIcons_(icons.systemIcons, icons.smallImages),
      largeIcons_(icons.systemIcons, icons.largeImages) {}

std::string RowAppearance::CellText(ListRow* row, int column) const {
  return halvane::CellText(view_.RecordOf(row), column, texts_.textNotEnabled);
}

std::string RowAppearance::CellHintText(ListRow* row, int column) const {
  return CellHint(view_.RecordOf(row), column);
}

int RowAppearance::CellImageIndex(ListRow* row, int column) {
  // A remote host's program paths name no file of this machine.
  if (origin_.Remote())
    return -1;
  return halvane::CellImageIndex(smallIcons_, view_.RecordOf(row), column);
}

RowTint RowAppearance::RowTintOf(ListRow* row) const {
  const ConnectionRow* rec = view_.RecordOf(row);
  // A row with no record is painted untinted instead of being dereferenced.
  if (rec == nullptr)
    return RowTint::None;
  // The tint depends on whether the last merge added the row and whether the Highlight option is
  // checked.
  return TintOf(*rec, view_.AddedByLastMerge(row), options_.Checked(OptionBox::Highlight));
}

}  // namespace halvane
