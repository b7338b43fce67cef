/*
 * Checks the view model's sort on small hand-written rows: equal rows keep their order in both
 * directions, ports sort by number, and changing the direction or the column sorts at once. It
 * also checks where a newly added empty row lands, and that walking, deleting, selection and focus
 * stay consistent. Rows are written as a name or port, a slash and an id, and the id goes into
 * PID, so results read back as the same strings.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fakes/appending_view_model.h"
#include "view/column_values.h"
#include "view/connection_view_model.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Rows given as "name/id"; the id goes into PID, which never orders rows.
void AddRows(AppendingViewModel& view, const std::vector<std::string>& rows) {
  // Saves the sort column and sets none while adding, so the rows stay in the given order.
  // Restoring the column at the end sorts them once.
  const int column = view.SortColumn();
  view.SetSortColumn(ConnectionViewModel::kNoColumn);
  for (const std::string& row : rows) {
    ConnectionRow& rec = *view.RecordOf(view.AddRow());
    // Without a slash, npos keeps the whole text as the name and the PID text is empty.
    const std::size_t slash = row.find('/');
    rec.Process.Edit().ProcessName = row.substr(0, slash);
    SetColumnText(rec, InfoOf(Column::ProcessId),
                  slash == std::string::npos ? "" : row.substr(slash + 1));
  }
  view.SetSortColumn(column);
}

std::vector<std::string> Order(const ConnectionViewModel& view) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < view.RowCount(); ++i) {
    const ConnectionRow& rec = view.RowAt(i)->record;
    rows.push_back(rec.Process->ProcessName + "/" + NumberText(rec.Process->PID));
  }
  return rows;
}

struct SortCase {
  const char* name;
  int column;
  SortDirection direction;
  std::vector<std::string> rows;
  std::vector<std::string> sorted;
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SortCase& c, std::ostream* os) {
  *os << c.name;
}

class StableSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(StableSort, KeepsEqualRowsInTheirOrderInBothDirections) {
  const SortCase& c = GetParam();
  AppendingViewModel view;
  // The direction is set first and the column cleared, so adding keeps the input order, which the
  // ASSERT checks before any sort.
  view.SetDirection(c.direction);
  view.SetSortColumn(ConnectionViewModel::kNoColumn);
  AddRows(view, c.rows);
  ASSERT_EQ(Order(view), c.rows);

  view.SetSortColumn(c.column);
  EXPECT_EQ(Order(view), c.sorted) << "sorting at once on a column change";
  view.SortRows();
  EXPECT_EQ(Order(view), c.sorted) << "sorting again changes nothing";
}

// Names that differ only in case, an empty name, and ids in input order, so ties show whether the
// sort keeps them.
const std::vector<std::string> kMixed = {"b/1", "A/2", "B/3", "a/4", "/5", "c/6"};

// With column 1 ascending, the empty name comes first, A/2 comes before a/4, and b/1 before B/3,
// by input order. Descending reverses the names but keeps those same tie orders. With column 0 or
// 9, the added order stays unchanged.
INSTANTIATE_TEST_SUITE_P(Directions, StableSort,
                         ::testing::Values(SortCase{"Ascending",
                                                    1,
                                                    SortDirection::Ascending,
                                                    kMixed,
                                                    {"/5", "A/2", "a/4", "b/1", "B/3", "c/6"}},
                                           SortCase{"Descending",
                                                    1,
                                                    SortDirection::Descending,
                                                    kMixed,
                                                    {"c/6", "b/1", "B/3", "A/2", "a/4", "/5"}},
                                           SortCase{"NoSortColumn", ConnectionViewModel::kNoColumn,
                                                    SortDirection::Ascending, kMixed, kMixed},
                                           SortCase{"ColumnThatNeverOrdersAscending", 0,
                                                    SortDirection::Ascending, kMixed, kMixed},
                                           SortCase{"ColumnThatNeverOrdersDescending", 9,
                                                    SortDirection::Descending, kMixed, kMixed}),
                         [](const auto& tc) { return std::string(tc.param.name); });

// Rows given as "local port/id".
std::vector<std::string> SortedByLocalPort(const std::vector<std::string>& rows,
                                           SortDirection direction) {
  AppendingViewModel view;
  view.SetSortColumn(ConnectionViewModel::kNoColumn);
  for (const std::string& row : rows) {
    ConnectionRow& rec = *view.RecordOf(view.AddRow());
    const std::size_t slash = row.find('/');
    SetColumnText(rec, InfoOf(Column::LocalPort), row.substr(0, slash));
    SetColumnText(rec, InfoOf(Column::ProcessId), row.substr(slash + 1));
  }
  view.SetDirection(direction);
  view.SetSortColumn(Index(Column::LocalPort));
  std::vector<std::string> order;
  for (std::size_t i = 0; i < view.RowCount(); ++i) {
    const ConnectionRow& rec = view.RowAt(i)->record;
    order.push_back(NumberText(rec.LocalPort) + "/" + NumberText(rec.Process->PID));
  }
  return order;
}

TEST(ViewModelSort, PortsSortByNumberAndEqualPortsKeepTheirOrder) {
  // /8 has no port, so it sorts first ascending and last descending. 80/4 and 80/7, and 139/3 and
  // 139/9, keep their order in both directions, and 2024 and 10000 follow 445 by value.
  const std::vector<std::string> rows = {"10000/1", "135/2", "139/3", "80/4", "2024/5",
                                         "445/6",   "80/7",  "/8",    "139/9"};
  EXPECT_THAT(
      SortedByLocalPort(rows, SortDirection::Ascending),
      ElementsAre("/8", "80/4", "80/7", "135/2", "139/3", "139/9", "445/6", "2024/5", "10000/1"));
  EXPECT_THAT(
      SortedByLocalPort(rows, SortDirection::Descending),
      ElementsAre("10000/1", "2024/5", "445/6", "139/3", "139/9", "135/2", "80/4", "80/7", "/8"));
}

TEST(ViewModelSort, FlippingTheDirectionSortsAtOnce) {
  AppendingViewModel view;
  // AddRows restores the view's starting sort column, which orders by name here, giving a/2, a/3,
  // b/1.
  AddRows(view, {"b/1", "a/2", "a/3"});
  EXPECT_THAT(Order(view), ElementsAre("a/2", "a/3", "b/1"));
  // Only b/1 moves, and a/2 and a/3 keep their order instead of being reversed.
  view.SetDirection(SortDirection::Descending);
  EXPECT_THAT(Order(view), ElementsAre("b/1", "a/2", "a/3"));
}

// A new row arrives with an empty record and the view sorts at once.
struct AddedRowCase {
  const char* name;
  int column;
  SortDirection direction;
  std::vector<std::string> rows;  // in sorted order already
  std::size_t position;           // where the new row lands
};

void PrintTo(const AddedRowCase& c, std::ostream* os) {
  *os << c.name;
}

class AddedRowPlacement : public ::testing::TestWithParam<AddedRowCase> {};

TEST_P(AddedRowPlacement, PlacesTheRowByItsEmptyRecord) {
  const AddedRowCase& c = GetParam();
  AppendingViewModel view;
  view.SetDirection(c.direction);
  view.SetSortColumn(c.column);
  // Direction and column are set before the rows go in. AddRows then sorts them, and the ASSERT
  // checks they were given already sorted.
  AddRows(view, c.rows);
  ASSERT_EQ(Order(view), c.rows);

  // The new row's record is empty, so it is placed as a row with an empty name.
  ListRow* added = view.AddRow();

  ASSERT_EQ(view.RowCount(), c.rows.size() + 1);
  EXPECT_EQ(view.RowAt(c.position), added);
  EXPECT_EQ(view.RecordOf(added)->Process->ProcessName, "");
  std::vector<std::string> others = Order(view);
  others.erase(others.begin() + static_cast<std::ptrdiff_t>(c.position));
  EXPECT_EQ(others, c.rows) << "the other rows keep their order";
}

// The empty record lands after rows with equal keys. Ascending, it comes after /1 and /2, and
// before any name when there are none. Descending, it comes after /3. It lands at the end under no
// sort column, and under column 5, whose fields are empty in these rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddedRowPlacement,
    ::testing::Values(
        AddedRowCase{"AscendingGoesToTheTop", 1, SortDirection::Ascending, {"a/1", "b/2"}, 0},
        AddedRowCase{"AscendingGoesAfterEmptyFields",
                     1,
                     SortDirection::Ascending,
                     {"/1", "/2", "a/3", "b/4"},
                     2},
        AddedRowCase{"AscendingIntoAnEmptyView", 1, SortDirection::Ascending, {}, 0},
        AddedRowCase{
            "DescendingStaysAtTheEnd", 1, SortDirection::Descending, {"b/1", "a/2", "/3"}, 3},
        AddedRowCase{"NoSortColumnStaysAtTheEnd",
                     ConnectionViewModel::kNoColumn,
                     SortDirection::Ascending,
                     {"b/1", "a/2"},
                     2},
        AddedRowCase{"OtherColumnWithEmptyFieldsStaysAtTheEnd",
                     5,
                     SortDirection::Ascending,
                     {"b/1", "a/2"},
                     2}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST(ViewModelRows, WalkDeleteAndSelection) {
  AppendingViewModel view;
  view.SetSortColumn(ConnectionViewModel::kNoColumn);
  AddRows(view, {"a/1", "b/2", "c/3"});
  ListRow* first = view.FirstRow();
  ListRow* second = view.NextRow(first);
  ListRow* third = view.NextRow(second);
  EXPECT_EQ(view.NextRow(third), nullptr);

  // Deleting the selected and focused row clears both: the count drops to 0 and no row has focus.
  view.SelectRow(second);
  view.FocusRow(second);
  EXPECT_EQ(view.SelectedCount(), 1u);
  view.DeleteRow(second);
  EXPECT_THAT(Order(view), ElementsAre("a/1", "c/3"));
  // The walk now goes from the first row straight to the third.
  EXPECT_EQ(view.NextRow(first), third);
  EXPECT_EQ(view.SelectedCount(), 0u);
  EXPECT_EQ(view.FocusedRow(), nullptr);

  // Deleting the last two rows leaves an empty view with no first row.
  view.DeleteRow(first);
  view.DeleteRow(third);
  EXPECT_EQ(view.FirstRow(), nullptr);
  EXPECT_EQ(view.RowCount(), 0u);
}

}  // namespace
}  // namespace halvane
