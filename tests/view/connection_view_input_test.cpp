/*
 * Checks ConnectionViewInput, which turns presses, releases and typed keys into view actions. A
 * header press and release on one caption clicks it; a release elsewhere clicks no column; a press
 * on no caption clicks nothing. A left press and release on one rows column clicks that column,
 * and any other release clicks nothing. Each press is used up by one release, and a later press
 * replaces an earlier one. A left or right press on a row makes the tree column the search column,
 * and only then does typing select rows by prefix.
 */
#include "view/connection_view_input.h"
#include "fakes/appending_view_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "view/columns.h"
#include "view_rows.h"

namespace halvane {
namespace {

using Result = IncrementalSearch::Result;
using view_test::AppendRowsInOrder;
using view_test::RecWithPid;

// The view's value for no column, passed for a press on a divider or a release beside the
// captions.
constexpr int kNone = ConnectionViewModel::kNoColumn;
const std::string kNotEnabled = "未启用";

// ---- Header

TEST(ViewHeaderInputTest, PressAndReleaseOnOneCaptionClickIt) {
  ConnectionViewInput input;
  input.HeaderPressed(3);
  EXPECT_EQ(input.HeaderReleased(3), std::optional<int>(3));
}

TEST(ViewHeaderInputTest, ReleaseOverAnotherCaptionIsAClickOnNoColumn) {
  ConnectionViewInput input;
  input.HeaderPressed(1);
  // Moving off the pressed caption still gives a click, but on no column.
  EXPECT_EQ(input.HeaderReleased(4), std::optional<int>(kNone));
}

TEST(ViewHeaderInputTest, ReleaseBesideTheCaptionsIsAClickOnNoColumn) {
  ConnectionViewInput input;
  input.HeaderPressed(1);
  EXPECT_EQ(input.HeaderReleased(kNone), std::optional<int>(kNone));
}

TEST(ViewHeaderInputTest, APressOnNoCaptionClicksNothing) {
  ConnectionViewInput input;
  input.HeaderPressed(kNone);  // a divider
  EXPECT_EQ(input.HeaderReleased(2), std::nullopt);
}

TEST(ViewHeaderInputTest, AReleaseWithoutAPressClicksNothing) {
  ConnectionViewInput input;
  EXPECT_EQ(input.HeaderReleased(2), std::nullopt);
}

TEST(ViewHeaderInputTest, EachPressCountsForOneReleaseOnly) {
  ConnectionViewInput input;
  input.HeaderPressed(2);
  ASSERT_EQ(input.HeaderReleased(2), std::optional<int>(2));
  // The first release used up the press, so the second finds none.
  EXPECT_EQ(input.HeaderReleased(2), std::nullopt);
}

TEST(ViewHeaderInputTest, TheLastPressCounts) {
  ConnectionViewInput input;
  input.HeaderPressed(2);
  // The later press on no caption replaces the press on 2, so releasing over 2 clicks nothing.
  input.HeaderPressed(kNone);
  EXPECT_EQ(input.HeaderReleased(2), std::nullopt);
  input.HeaderPressed(kNone);
  input.HeaderPressed(5);
  EXPECT_EQ(input.HeaderReleased(5), std::optional<int>(5));
}

// ---- Rows

TEST(ViewRowsInputTest, ALeftClickOnOneColumnClicksIt) {
  ConnectionViewInput input;
  input.RowsPressed(PointerButton::Left, kManageColumn, /*onRow=*/true);
  EXPECT_EQ(input.RowsLeftReleased(kManageColumn), std::optional<int>(kManageColumn));
  // The press counts once.
  EXPECT_EQ(input.RowsLeftReleased(kManageColumn), std::nullopt);
}

TEST(ViewRowsInputTest, ReleaseOverAnotherColumnOrOutsideClicksNothing) {
  ConnectionViewInput input;
  input.RowsPressed(PointerButton::Left, kManageColumn, true);
  // Unlike in the header, a rows release off the pressed column gives no click at all.
  EXPECT_EQ(input.RowsLeftReleased(4), std::nullopt);
  input.RowsPressed(PointerButton::Left, kManageColumn, true);
  EXPECT_EQ(input.RowsLeftReleased(kNone), std::nullopt);
}

TEST(ViewRowsInputTest, APressBesideTheColumnsClicksNothing) {
  ConnectionViewInput input;
  input.RowsPressed(PointerButton::Left, kNone, false);
  EXPECT_EQ(input.RowsLeftReleased(kNone), std::nullopt);
}

TEST(ViewRowsInputTest, ARightPressLeavesTheLeftPressAsItWas) {
  ConnectionViewInput input;
  input.RowsPressed(PointerButton::Left, 3, true);
  input.RowsPressed(PointerButton::Right, 5, true);
  // The right press is not kept as the left press, so releasing over 3 still clicks it.
  EXPECT_EQ(input.RowsLeftReleased(3), std::optional<int>(3));
}

TEST(ViewRowsInputTest, APressOfEitherButtonOnARowMakesTheTreeColumnTheSearchColumn) {
  for (PointerButton button : {PointerButton::Left, PointerButton::Right}) {
    ConnectionViewInput input;
    EXPECT_EQ(input.FocusColumn(), kNone);
    // A press beside the rows does not set the search column.
    input.RowsPressed(button, 4, /*onRow=*/false);
    EXPECT_EQ(input.FocusColumn(), kNone);
    input.RowsPressed(button, 4, /*onRow=*/true);
    EXPECT_EQ(input.FocusColumn(), kTreeColumn);
  }
  ConnectionViewInput input;
  // Only the left and right buttons set it; Other leaves it unset.
  input.RowsPressed(PointerButton::Other, 4, true);
  EXPECT_EQ(input.FocusColumn(), kNone);
}

TEST(ViewRowsInputTest, OnlyTheLeftButtonsDoubleClickRunsTheCommand) {
  EXPECT_TRUE(ConnectionViewInput::DoubleClickRunsCommand(PointerButton::Left));
  EXPECT_FALSE(ConnectionViewInput::DoubleClickRunsCommand(PointerButton::Right));
  EXPECT_FALSE(ConnectionViewInput::DoubleClickRunsCommand(PointerButton::Other));
}

// ---- Typing

// Rows in this order: 100, 1024, 200, 2048, 31.
class ViewTypingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Appended unsorted, so the rows keep this order: 100 at index 0 through 31 at index 4.
    AppendRowsInOrder(view_, {RecWithPid("100"), RecWithPid("1024"), RecWithPid("200"),
                              RecWithPid("2048"), RecWithPid("31")});
  }
  Result Type(const std::string& ch, std::int64_t nowMs) {
    return input_.Typed(view_, ch, nowMs, kNotEnabled);
  }
  int FocusedIndex() const {
    const ListRow* row = view_.FocusedRow();
    // -1 when no row has focus.
    return row ? static_cast<int>(row->index) : -1;
  }

  AppendingViewModel view_;
  ConnectionViewInput input_;
};

TEST_F(ViewTypingTest, BeforeAPressOnARowNothingIsFound) {
  // No press on a row has set the search column yet, so nothing is found and focus stays unset.
  EXPECT_EQ(Type("2", 0), Result::NotFound);
  EXPECT_EQ(FocusedIndex(), -1);
}

TEST_F(ViewTypingTest, AfterAPressOnARowTypingSelectsByPrefix) {
  input_.RowsPressed(PointerButton::Left, 3, true);
  EXPECT_EQ(Type("2", 0), Result::Found);
  EXPECT_EQ(FocusedIndex(), 2);
  EXPECT_EQ(Type("0", 100), Result::Found);
  // "2" selects 200 at index 2, "20" still matches it, and "204" moves to 2048 at index 3, each
  // key within the timeout of the last.
  EXPECT_EQ(Type("4", 200), Result::Found);
  EXPECT_EQ(FocusedIndex(), 3);
  EXPECT_TRUE(view_.IsSelected(view_.FocusedRow()));
}

TEST_F(ViewTypingTest, APauseOfMoreThanTheTimeoutStartsANewText) {
  input_.RowsPressed(PointerButton::Right, 3, true);
  ASSERT_EQ(Type("1", 0), Result::Found);
  EXPECT_EQ(FocusedIndex(), 0);
  // Within the timeout "13" would be looked for; after it, "3" is.
  EXPECT_EQ(Type("3", IncrementalSearch::kTimeoutMs + 1), Result::Found);
  // The "3" alone matches 31, the last row.
  EXPECT_EQ(FocusedIndex(), 4);
}

TEST_F(ViewTypingTest, WithinTheTimeoutTheTextGrows) {
  input_.RowsPressed(PointerButton::Left, 3, true);
  ASSERT_EQ(Type("3", 0), Result::Found);
  // A pause of exactly kTimeoutMs still extends the text, so "32" is looked for; no row starts
  // with it, and focus stays on 31.
  EXPECT_EQ(Type("2", IncrementalSearch::kTimeoutMs), Result::NotFound);  // "32"
  EXPECT_EQ(FocusedIndex(), 4);
}

}  // namespace
}  // namespace halvane
