/*
 * Checks RowAfterMove, which maps a key move, the focused row or none, the row count and the page
 * height to the next focused row. The result is kept inside the list, and there is none when the
 * list is empty.
 */
#include "view/row_move.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

struct MoveCase {
  const char* name;
  RowMove move;
  std::optional<std::size_t> current;
  std::size_t count;
  std::optional<std::size_t> expected;
};

constexpr std::size_t kPage = 10;

// Page moves go page minus one rows, so one row of the old page stays in view: from 0 with kPage
// 10, Page Down lands on 9, and from 50 Page Up lands on 41. A focused row past the end, 30 of 10,
// is first clamped to 9, so Up gives 8.
const MoveCase kCases[] = {
    {"no rows", RowMove::Down, std::nullopt, 0, std::nullopt},
    {"first key without a focused row", RowMove::Down, std::nullopt, 5, 0},
    {"End without a focused row", RowMove::Last, std::nullopt, 5, 4},
    {"Down", RowMove::Down, 2, 5, 3},
    {"Down on the last row", RowMove::Down, 4, 5, 4},
    {"Up on the first row", RowMove::Up, 0, 5, 0},
    {"Up", RowMove::Up, 3, 5, 2},
    {"Home", RowMove::First, 40, 100, 0},
    {"End", RowMove::Last, 3, 100, 99},
    {"Page Down keeps one row of the old page", RowMove::PageDown, 0, 100, 9},
    {"Page Down near the end", RowMove::PageDown, 95, 100, 99},
    {"Page Up", RowMove::PageUp, 50, 100, 41},
    {"Page Up near the start", RowMove::PageUp, 5, 100, 0},
    {"a row beyond the list after a filter", RowMove::Up, 30, 10, 8},
};

TEST(RowMoveTest, EachKeyLandsOnItsRow) {
  for (const MoveCase& c : kCases)
    EXPECT_EQ(RowAfterMove(c.move, c.current, c.count, kPage), c.expected) << c.name;
}

// A page of 1 or 0 would move by zero rows, yet the focus still moves by one.
TEST(RowMoveTest, APageOfOneRowStillMoves) {
  EXPECT_EQ(RowAfterMove(RowMove::PageDown, 3, 10, 1), 4u);
  EXPECT_EQ(RowAfterMove(RowMove::PageUp, 3, 10, 0), 2u);
}

}  // namespace
}  // namespace halvane
