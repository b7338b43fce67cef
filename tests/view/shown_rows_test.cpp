/*
 * Checks ShownRows, which reads a view model's rows through an optional filter. It gives the kept
 * rows in the view's display order, a row's position among them or kHidden, how many of them are
 * open connections, and a generation that changes when a row is added. Each test starts from four
 * rows with PIDs 1, 22, 3 and 24, appended without sorting.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "view/shown_rows.h"
#include "view/view_rows.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using view_test::AppendRowsInOrder;
using view_test::RecWithPid;

std::vector<std::string> ShownPids(const ShownRows& shown) {
  std::vector<std::string> pids;
  for (std::size_t i = 0; i < shown.RowCount(); ++i)
    pids.push_back(NumberText(shown.RowAt(i)->record.Process->PID));
  return pids;
}

class ShownRowsTest : public ::testing::Test {
 protected:
  ShownRowsTest() {
    AppendRowsInOrder(view, {RecWithPid("1"), RecWithPid("22"), RecWithPid("3"), RecWithPid("24")});
  }
  static ShownRows::Keep PidStartsWith(char c) {
    return [c](const ConnectionRow& rec) { return NumberText(rec.Process->PID).starts_with(c); };
  }

  // Declared before shown, so the view is built before ShownRows is constructed from it.
  AppendingViewModel view;
  ShownRows shown{view};
};

TEST_F(ShownRowsTest, WithoutAFilterEveryRowShowsInDisplayOrder) {
  EXPECT_FALSE(shown.Filtered());
  EXPECT_THAT(ShownPids(shown), ElementsAre("1", "22", "3", "24"));
  EXPECT_EQ(shown.PositionOf(view.RowAt(2)), 2u);
  EXPECT_EQ(shown.ConnectionCount(), 4u);
}

TEST_F(ShownRowsTest, FilterKeepsMatchingRowsAndGivesTheirPositions) {
  shown.SetFilter(PidStartsWith('2'));
  EXPECT_THAT(ShownPids(shown), ElementsAre("22", "24"));
  EXPECT_EQ(shown.PositionOf(view.RowAt(3)), 1u);
  EXPECT_EQ(shown.PositionOf(view.RowAt(0)), ShownRows::kHidden);
  EXPECT_EQ(shown.PositionOf(nullptr), ShownRows::kHidden);
  // An empty Keep removes the filter, and all four rows show again.
  shown.SetFilter({});
  EXPECT_EQ(shown.RowCount(), 4u);
}

TEST_F(ShownRowsTest, FollowsRowsAddedAfterTheFilterWasSet) {
  shown.SetFilter(PidStartsWith('2'));
  const std::uint64_t before = shown.Generation();
  *view.RecordOf(view.AddRow()) = RecWithPid("25");
  EXPECT_THAT(ShownPids(shown), ElementsAre("22", "24", "25"));
  EXPECT_NE(shown.Generation(), before);
}

TEST_F(ShownRowsTest, ClosedRowsShowButAreNoConnections) {
  // PID 22 is closed by editing the record and repainting. It still passes the filter but is not
  // counted as a connection.
  view.RecordOf(view.RowAt(1))->Closed = true;
  view.Repaint();
  shown.SetFilter(PidStartsWith('2'));
  EXPECT_EQ(shown.RowCount(), 2u);
  EXPECT_EQ(shown.ConnectionCount(), 1u);
}

}  // namespace
}  // namespace halvane
