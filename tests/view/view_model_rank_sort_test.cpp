// The view sorts by ranking the texts of the column under its sort kind; the comparison sort
// (CompareRows) is the reference.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "fakes/appending_view_model.h"
#include "random_cells.h"
#include "view/column_table.h"
#include "view/column_values.h"
#include "view/connection_view_model.h"
#include "view/row_compare.h"
#include "view_rows.h"

namespace halvane {
namespace {

// The columns each random set of records is sorted on, in both directions.
const std::vector<int> kColumns = {
    Index(Column::Process),   Index(Column::Protocol),  Index(Column::LocalIp),
    Index(Column::LocalPort), Index(Column::RemoteIp),  Index(Column::RemotePort),
    Index(Column::State),     Index(Column::FilePath),  Index(Column::FileDescription),
    Index(Column::Company),   Index(Column::ParentPid), Index(Column::Started)};

std::vector<ConnectionRow> RandomRecords(std::mt19937& random, std::size_t count,
                                         bool withZeroBytes) {
  // count may be 0, which gives an empty vector and an empty view.
  std::vector<ConnectionRow> records(count);
  for (std::size_t i = 0; i < count; ++i) {
    for (const ColumnInfo* field : RecordFieldColumns())
      SetColumnText(records[i], *field,
                    view_test::RandomCell(random, field->sortKind, withZeroBytes));
    // PID never orders rows: it tells the rows apart.
    records[i].Process.Edit().PID = static_cast<std::uint32_t>(i);
  }
  return records;
}

// Copies of the records in display order. They serve as the input of a reference sort after the
// view has already sorted.
std::vector<ConnectionRow> RecordsInOrder(const ConnectionViewModel& view) {
  std::vector<ConnectionRow> records;
  for (std::size_t i = 0; i < view.RowCount(); ++i)
    records.push_back(view.RowAt(i)->record);
  return records;
}

// The reference is std::stable_sort with CompareRows. Descending tests result > 0 instead of
// swapping the operands, so equal rows keep their input order in both directions.
std::vector<std::string> ComparisonSortPids(std::vector<ConnectionRow> records, int column,
                                            SortDirection direction) {
  std::stable_sort(records.begin(), records.end(),
                   [&](const ConnectionRow& a, const ConnectionRow& b) {
                     const int result = CompareRows(&a, &b, column);
                     return direction == SortDirection::Ascending ? result < 0 : result > 0;
                   });
  std::vector<std::string> pids;
  for (const ConnectionRow& rec : records)
    pids.push_back(NumberText(rec.Process->PID));
  return pids;
}

void ExpectRankSortEqualsComparisonSort(bool withZeroBytes) {
  // Each run gets its own seed, so each draws its own records.
  std::mt19937 random(withZeroBytes ? 99 : 7);
  for (int round = 0; round < 40 && !::testing::Test::HasFailure(); ++round) {
    // Up to 300 rows, with 0 included.
    const std::size_t count = std::uniform_int_distribution<std::size_t>(0, 300)(random);
    const std::vector<ConnectionRow> records = RandomRecords(random, count, withZeroBytes);
    for (const int column : kColumns) {
      for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        AppendingViewModel view;
        view_test::AppendRowsInOrder(view, records);
        view.SetDirection(direction);
        view.SetSortColumn(column);
        // This first check covers the sort started by setting the column.
        ASSERT_EQ(view_test::PidsInOrder(view), ComparisonSortPids(records, column, direction))
            << "round " << round << ", column " << column << ", "
            << (direction == SortDirection::Ascending ? "ascending" : "descending");
        // The reference for a second sort is the comparison sort of the order the first sort left,
        // so tied rows must stay where they are.
        const std::vector<ConnectionRow> sorted = RecordsInOrder(view);
        view.SortRows();
        ASSERT_EQ(view_test::PidsInOrder(view), ComparisonSortPids(sorted, column, direction))
            << "sorting again, round " << round << ", column " << column;
      }
    }
  }
}

TEST(ViewModelRankSortTest, GivesTheOrderOfTheStableComparisonSortOnRandomTexts) {
  ExpectRankSortEqualsComparisonSort(false);
}

// Texts with 0 bytes have no consistent order: the view sorts them by comparing rows.
TEST(ViewModelRankSortTest, TextsWithZeroBytesAreSortedByComparison) {
  ExpectRankSortEqualsComparisonSort(true);
}

// A sort of sorted rows, after a header click turned the direction round, and rows added at
// the ends: each time the comparison sort of the order before.
TEST(ViewModelRankSortTest, SortingTheSortedRowsAgainInTheOtherDirection) {
  std::mt19937 random(3);
  // 500 records, shared by all columns. A new view per column starts from the appended order.
  const std::vector<ConnectionRow> records = RandomRecords(random, 500, false);
  for (const int column : kColumns) {
    AppendingViewModel view;
    view_test::AppendRowsInOrder(view, records);
    // Sorted once in the view's starting direction, which gives the order whose ties the flipped
    // sort must keep.
    view.SetSortColumn(column);
    const std::vector<ConnectionRow> before = RecordsInOrder(view);
    // Setting the direction sorts at once, and equal rows keep their previous order rather than
    // being reversed.
    view.SetDirection(SortDirection::Descending);
    EXPECT_EQ(view_test::PidsInOrder(view),
              ComparisonSortPids(before, column, SortDirection::Descending))
        << "column " << column;
  }
}

}  // namespace
}  // namespace halvane
