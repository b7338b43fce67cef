/*
 * Turns the front end's press, release and typing reports into view actions. A press records its
 * column, and the matching release clears it and reports a click only when both columns agree. A
 * press on a row fixes the column that typing then hands to the incremental search.
 */
#include "view/connection_view_input.h"

#include "view/columns.h"

namespace halvane {

void ConnectionViewInput::HeaderPressed(int column) {
  headerPressColumn_ = column;
}

std::optional<int> ConnectionViewInput::HeaderReleased(int column) {
  const int pressed = headerPressColumn_;
  // The press is cleared before the check, so each press gives at most one click, and a release
  // with no press before it reports nothing.
  headerPressColumn_ = ConnectionViewModel::kNoColumn;
  if (pressed < 0)
    return std::nullopt;
  return column == pressed ? column : ConnectionViewModel::kNoColumn;
}

void ConnectionViewInput::RowsPressed(PointerButton button, int column, bool onRow) {
  if (button == PointerButton::Left)
    rowsPressColumn_ = column;
  if (button != PointerButton::Other && onRow)
    focusColumn_ = kTreeColumn;
}

std::optional<int> ConnectionViewInput::RowsLeftReleased(int column) {
  const int pressed = rowsPressColumn_;
  rowsPressColumn_ = ConnectionViewModel::kNoColumn;
  if (pressed < 0 || column != pressed)
    return std::nullopt;
  return pressed;
}

IncrementalSearch::Result ConnectionViewInput::Typed(ConnectionViewModel& view,
                                                     const std::string& utf8Char,
                                                     std::int64_t nowMs,
                                                     const std::string& textNotEnabled,
                                                     const ShownRows* shown) {
  return search_.KeyTyped(view, utf8Char, nowMs, focusColumn_, textNotEnabled, shown);
}

}  // namespace halvane
