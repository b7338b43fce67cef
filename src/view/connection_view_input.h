#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "view/connection_view_model.h"
#include "view/incremental_search.h"

namespace halvane {

enum class PointerButton { Left, Right, Other };

// The connection view's mouse and keyboard input, apart from any toolkit. The front end reports
// where the user pressed and released, and what was typed; this decides what that means:
// - a header click counts when the left button was pressed on a caption and released; it is the
//   column pressed and released on, or -1 when the release was over another caption;
// - a left click in the rows area counts when pressed and released on the same column;
// - a press of either button on a row makes the process id the column typing searches;
// - typed characters run the incremental search;
// - a left double click runs the double-click command, a right click and the menu key ask for
//   the row menu (the form decides whether it opens).
class ConnectionViewInput {
 public:
  // The left button went down on the header over `column`, or -1 (a divider, no caption).
  void HeaderPressed(int column);
  // The left button came up on the header over `column` (-1: none). The clicked column, -1 for
  // a press and a release over different captions; nothing when no caption was pressed.
  std::optional<int> HeaderReleased(int column);

  // A button went down in the rows area over `column` (-1: beside the columns); `onRow` when a
  // row lies under the pointer.
  void RowsPressed(PointerButton button, int column, bool onRow);
  // The left button came up in the rows area over `column` (-1: beside the columns or outside
  // the rows area). The column clicked, when it is the one pressed on.
  std::optional<int> RowsLeftReleased(int column);

  static bool DoubleClickRunsCommand(PointerButton button) { return button == PointerButton::Left; }

  // One typed character, UTF-8, at `nowMs`; NotFound makes the front end beep.
  IncrementalSearch::Result Typed(ConnectionViewModel& view, const std::string& utf8Char,
                                  std::int64_t nowMs, const std::string& textNotEnabled,
                                  const ShownRows* shown = nullptr);

  // The column typing searches in: none until the user first presses on a row.
  int FocusColumn() const { return focusColumn_; }

 private:
  IncrementalSearch search_;
  int focusColumn_ = ConnectionViewModel::kNoColumn;
  int rowsPressColumn_ = ConnectionViewModel::kNoColumn;
  int headerPressColumn_ = ConnectionViewModel::kNoColumn;
};

}  // namespace halvane
