/*
 * Tests IncrementalSearch, which builds a search text from typed keys and moves focus and
 * selection to the next row whose focus-column cell begins with that text. The fixture fills an
 * AppendingViewModel with five PID rows and types keys with explicit millisecond times, so the
 * pause that starts a new text is checked exactly. The search starts at the focused row, or at the
 * first row when none is focused, and wraps past the last row. When nothing matches it leaves
 * focus and selection as they were.
 */
#include "view/incremental_search.h"
#include "fakes/appending_view_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view_rows.h"

namespace halvane {
namespace {

using Result = IncrementalSearch::Result;
using view_test::AppendRowsInOrder;
using view_test::RecWithPid;

// Passed through to every KeyTyped call; column 2 shows this text in every row, which the
// focus-column test below relies on.
const std::string kNotEnabled = "未启用";
constexpr int kPidColumn = 0;

// Rows in this order: 100, 1024, 200, 2048, 31.
class IncrementalSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AppendRowsInOrder(view_, {RecWithPid("100"), RecWithPid("1024"), RecWithPid("200"),
                              RecWithPid("2048"), RecWithPid("31")});
  }

  // The focus column defaults to the PID column, so these searches match PID prefixes.
  Result Type(const std::string& ch, std::int64_t nowMs, int focusColumn = kPidColumn) {
    return search_.KeyTyped(view_, ch, nowMs, focusColumn, kNotEnabled);
  }

  // Focuses and selects a row so the search starts there; that row is itself a candidate.
  void FocusAndSelect(std::size_t index) {
    view_.FocusRow(view_.RowAt(index));
    view_.SelectRow(view_.RowAt(index));
  }

  // The focused row's index, -1 when none; checks it is the only selected row.
  int FocusedIndex() const {
    const ListRow* row = view_.FocusedRow();
    if (row == nullptr)
      return -1;
    EXPECT_TRUE(view_.IsSelected(row));
    EXPECT_EQ(view_.SelectedCount(), 1u);
    return static_cast<int>(row->index);
  }

  AppendingViewModel view_;
  IncrementalSearch search_;
};

TEST_F(IncrementalSearchTest, WithoutFocusedRowStartsAtTheFirstRow) {
  // With no focus the walk starts at row 0: 100 and 1024 do not begin with "2", so 200 at index 2
  // is found.
  EXPECT_EQ(Type("2", 1000), Result::Found);
  EXPECT_EQ(FocusedIndex(), 2);  // 200
}

TEST_F(IncrementalSearchTest, KeysWithinThePauseExtendThePrefix) {
  Type("2", 1000);
  EXPECT_EQ(Type("0", 1100), Result::Found);
  EXPECT_EQ(FocusedIndex(), 2);  // "20": 200, the focused row itself
  // Each key comes 100 ms after the last, so the text grows to "204"; 200 no longer matches and
  // 2048 at index 3 does.
  EXPECT_EQ(Type("4", 1200), Result::Found);
  EXPECT_EQ(search_.SearchText(), "204");
  EXPECT_EQ(FocusedIndex(), 3);  // 2048
}

TEST_F(IncrementalSearchTest, FocusedRowIsIncluded) {
  FocusAndSelect(2);
  EXPECT_EQ(Type("2", 1000), Result::Found);
  EXPECT_EQ(FocusedIndex(), 2);
}

TEST_F(IncrementalSearchTest, WrapsAroundPastTheLastRow) {
  FocusAndSelect(3);  // 2048; below it only 31
  // The walk checks 2048, then 31, then wraps to row 0, where 100 is the first PID starting with
  // "1".
  EXPECT_EQ(Type("1", 1000), Result::Found);
  EXPECT_EQ(FocusedIndex(), 0);  // 100
}

TEST_F(IncrementalSearchTest, FoundRowBecomesTheOnlySelectedOne) {
  // Row 1 starts selected and focused; finding row 2 must replace it in the selection, not add to
  // it.
  view_.SelectRow(view_.RowAt(1));
  view_.FocusRow(view_.RowAt(1));
  EXPECT_EQ(Type("2", 1000), Result::Found);
  EXPECT_EQ(FocusedIndex(), 2);
  EXPECT_FALSE(view_.IsSelected(view_.RowAt(1)));
  EXPECT_TRUE(view_.IsSelected(view_.RowAt(2)));
  EXPECT_EQ(view_.SelectedRow(), view_.RowAt(2));
  EXPECT_EQ(view_.SelectedCount(), 1u);
}

struct PauseCase {
  std::int64_t pauseMs;
  std::string searchText;
  int focusedIndex;
};

class IncrementalSearchPause : public IncrementalSearchTest,
                               public ::testing::WithParamInterface<PauseCase> {};

// "3" finds 31; then "1": within the pause that is "31" (31 again), after it a new "1", which
// starts at 31 and wraps to 100.
TEST_P(IncrementalSearchPause, MoreThan200MsStartsANewSearchText) {
  const PauseCase& c = GetParam();
  ASSERT_EQ(Type("3", 5000), Result::Found);
  // Up to and including 200 ms the key extends the text to "31", which still matches 31 at index
  // 4; from 201 ms on, the text restarts as "1".
  EXPECT_EQ(Type("1", 5000 + c.pauseMs), Result::Found);
  EXPECT_EQ(search_.SearchText(), c.searchText);
  EXPECT_EQ(FocusedIndex(), c.focusedIndex);
}

INSTANTIATE_TEST_SUITE_P(Pauses, IncrementalSearchPause,
                         ::testing::Values(PauseCase{0, "31", 4}, PauseCase{199, "31", 4},
                                           PauseCase{200, "31", 4}, PauseCase{201, "1", 0},
                                           PauseCase{5000, "1", 0}));

TEST_F(IncrementalSearchTest, PauseCountsFromTheLastKey) {
  // Keys come 200 ms apart, 400 ms from first to last, yet all join into one text because only the
  // gap since the previous key counts.
  Type("1", 0);
  Type("0", 200);
  EXPECT_EQ(Type("2", 400), Result::Found);  // 200 ms after "0": still one text
  EXPECT_EQ(search_.SearchText(), "102");
  EXPECT_EQ(FocusedIndex(), 1);  // 1024
}

TEST_F(IncrementalSearchTest, PrefixOnlyNotSubstring) {
  EXPECT_EQ(Type("4", 1000), Result::NotFound);  // 1024 and 2048 contain a 4 but do not begin so
  EXPECT_EQ(FocusedIndex(), -1);
}

TEST_F(IncrementalSearchTest, NotFoundLeavesFocusAndSelection) {
  FocusAndSelect(3);
  // The unmatched text "9" is still kept as the search text.
  EXPECT_EQ(Type("9", 1000), Result::NotFound);
  EXPECT_EQ(FocusedIndex(), 3);
  EXPECT_EQ(search_.SearchText(), "9");
}

TEST_F(IncrementalSearchTest, NoFocusColumnMatchesNothing) {
  FocusAndSelect(1);
  // With kNoColumn as the focus column nothing matches, and focus stays on row 1.
  EXPECT_EQ(Type("1", 1000, ConnectionViewModel::kNoColumn), Result::NotFound);
  EXPECT_EQ(FocusedIndex(), 1);
}

TEST(IncrementalSearch, ComparesCaseSensitively) {
  AppendingViewModel view;
  ConnectionRow upper = RecWithPid("1");
  upper.Process.Edit().ProcessName = "Chrome.exe";
  ConnectionRow lower = RecWithPid("2");
  lower.Process.Edit().ProcessName = "chrome.exe";
  AppendRowsInOrder(view, {upper, lower});
  IncrementalSearch search;
  // Column 1 holds the process name. Lower-case "c" matches only chrome.exe at row 1; after a 1000
  // ms pause, "C" matches only Chrome.exe at row 0. "CH" then fails, because Chrome.exe begins
  // with "Ch".
  EXPECT_EQ(search.KeyTyped(view, "c", 0, 1, kNotEnabled), IncrementalSearch::Result::Found);
  EXPECT_EQ(view.FocusedRow(), view.RowAt(1));
  EXPECT_EQ(search.KeyTyped(view, "C", 1000, 1, kNotEnabled), IncrementalSearch::Result::Found);
  EXPECT_EQ(view.FocusedRow(), view.RowAt(0));
  EXPECT_EQ(search.KeyTyped(view, "H", 1100, 1, kNotEnabled), IncrementalSearch::Result::NotFound);
}

TEST(IncrementalSearch, SearchesTheCellTextOfTheFocusColumn) {
  // Column 2 shows the same text for every row, so the first row from the top matches.
  AppendingViewModel view;
  AppendRowsInOrder(view, {RecWithPid("1"), RecWithPid("2")});
  IncrementalSearch search;
  // The key is the first character of kNotEnabled, so row 0, the first from the top, matches.
  EXPECT_EQ(search.KeyTyped(view, "未", 0, 2, kNotEnabled), IncrementalSearch::Result::Found);
  EXPECT_EQ(view.FocusedRow(), view.RowAt(0));
  // The manage column's cells are empty: nothing to find there.
  EXPECT_EQ(search.KeyTyped(view, "1", 1000, 9, kNotEnabled), IncrementalSearch::Result::NotFound);
}

TEST(IncrementalSearch, EmptyViewFindsNothing) {
  AppendingViewModel view;
  IncrementalSearch search;
  // With no rows the result is NotFound and no focus is set.
  EXPECT_EQ(search.KeyTyped(view, "1", 0, 0, kNotEnabled), IncrementalSearch::Result::NotFound);
  EXPECT_EQ(view.FocusedRow(), nullptr);
}

}  // namespace
}  // namespace halvane
