// MergeRows places a whole batch at once; adding the rows one by one, each addition sorting the
// view, is the reference for the order and for the row that is first before the final sort.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fakes/appending_view_model.h"
#include "random_cells.h"
#include "view/column_table.h"
#include "view/column_values.h"
#include "view/connection_view_model.h"
#include "view_rows.h"

namespace halvane {
namespace {

// The columns each batch is sorted on, in both directions.
const std::vector<int> kColumns = {
    Index(Column::Process),   Index(Column::Protocol),  Index(Column::LocalIp),
    Index(Column::LocalPort), Index(Column::RemoteIp),  Index(Column::RemotePort),
    Index(Column::State),     Index(Column::FilePath),  Index(Column::FileDescription),
    Index(Column::Company),   Index(Column::ParentPid), Index(Column::Started)};

// Fills each record field with a random cell of its column's sort kind and uses the id as PID, so
// rows with equal fields can still be told apart.
ConnectionRow RandomRecord(std::mt19937& random, int id) {
  ConnectionRow rec;
  for (const ColumnInfo* field : RecordFieldColumns())
    SetColumnText(rec, *field, view_test::RandomCell(random, field->sortKind, false));
  rec.Process.Edit().PID = static_cast<std::uint32_t>(id);
  return rec;
}

// A view's starting rows, the rows that arrive afterwards, and for each arrival whether it is
// deleted straight away. Both views in a test replay the same batch.
struct Batch {
  std::vector<ConnectionRow> kept;
  std::vector<ConnectionRow> added;
  std::vector<bool> dropped;  // per added record: deleted again at once
};

// Draws 0 to 30 kept and 0 to 12 added records, with PIDs counting up from 0, so all PIDs stay
// below 42. Each addition is dropped with a chance of one in four.
Batch RandomBatch(std::mt19937& random) {
  Batch batch;
  int id = 0;
  const int kept = std::uniform_int_distribution<int>(0, 30)(random);
  for (int i = 0; i < kept; ++i)
    batch.kept.push_back(RandomRecord(random, id++));
  const int added = std::uniform_int_distribution<int>(0, 12)(random);
  for (int i = 0; i < added; ++i) {
    batch.added.push_back(RandomRecord(random, id++));
    batch.dropped.push_back(std::uniform_int_distribution<int>(0, 3)(random) == 0);
  }
  return batch;
}

// Appends the kept rows with no sort column, then sets the direction and the column, which sorts
// them.
void StartWith(AppendingViewModel& view, const Batch& batch, int column, SortDirection direction) {
  view_test::AppendRowsInOrder(view, batch.kept);
  view.SetDirection(direction);
  view.SetSortColumn(column);
}

TEST(ViewModelMergeTest, MergeGivesWhatAddingTheRowsOneByOneGives) {
  std::mt19937 random(5);
  // Rounds stop after the first failure, so one broken case does not flood the log.
  for (int round = 0; round < 60 && !::testing::Test::HasFailure(); ++round) {
    const Batch batch = RandomBatch(random);
    for (const int column : kColumns) {
      for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        AppendingViewModel oneByOne;
        StartWith(oneByOne, batch, column, direction);
        for (std::size_t i = 0; i < batch.added.size(); ++i) {
          ListRow* row = oneByOne.AddRow();
          *oneByOne.RecordOf(row) = batch.added[i];
          // A dropped record is deleted at once, as if it went away within the same batch.
          if (batch.dropped[i])
            oneByOne.DeleteRow(row);
        }
        // Read before SortRows. PIDs are compared rather than pointers, since the two views hold
        // different rows.
        ListRow* expectedFirst = oneByOne.FirstRow();
        const std::string expectedFirstPid =
            expectedFirst ? NumberText(expectedFirst->record.Process->PID) : "none";
        oneByOne.SortRows();

        AppendingViewModel merged;
        StartWith(merged, batch, column, direction);
        RowAdditions additions;
        for (std::size_t i = 0; i < batch.added.size(); ++i)
          if (!batch.dropped[i])
            additions.Add(batch.added[i]);
        // addCount also counts the dropped records, though only the others were added. lastDropped
        // tells whether the final arrival was one of them.
        additions.addCount = batch.added.size();
        additions.lastDropped = !batch.dropped.empty() && batch.dropped.back();
        // There are no rows to remove. The returned row is checked against the first row of the
        // one-by-one view.
        ListRow* first = merged.MergeRows({}, std::move(additions));

        const std::string context = "round " + std::to_string(round) + ", column " +
                                    std::to_string(column) +
                                    (direction == SortDirection::Ascending ? " asc" : " desc");
        ASSERT_EQ(view_test::PidsInOrder(merged), view_test::PidsInOrder(oneByOne)) << context;
        EXPECT_EQ(first ? NumberText(first->record.Process->PID) : "none", expectedFirstPid)
            << context;
      }
    }
  }
}

// Adds the records one by one, each addition sorting the view, then sorts: the reference.
void AddOneByOne(AppendingViewModel& view, const std::vector<ConnectionRow>& records) {
  for (const ConnectionRow& rec : records)
    *view.RecordOf(view.AddRow()) = rec;
  view.SortRows();
}

// Every record is added and none is dropped, so addCount equals the record count.
RowAdditions AdditionsOf(const std::vector<ConnectionRow>& records) {
  RowAdditions additions;
  for (const ConnectionRow& rec : records)
    additions.Add(rec);
  additions.addCount = records.size();
  return additions;
}

// Every third row by PID goes.
std::vector<ListRow*> RowsToRemove(ConnectionViewModel& view) {
  std::vector<ListRow*> rows;
  for (std::size_t i = 0; i < view.RowCount(); ++i)
    if (*view.RowAt(i)->record.Process->PID % 3 == 0)
      rows.push_back(view.RowAt(i));
  return rows;
}

// A merge leaves its rows in order for the next: a second merge that removes rows and adds
// others gives what deleting and adding them one by one gives.
TEST(ViewModelMergeTest, ASecondMergeGivesWhatChangingTheRowsOneByOneGives) {
  std::mt19937 random(11);
  for (int round = 0; round < 40 && !::testing::Test::HasFailure(); ++round) {
    const Batch batch = RandomBatch(random);
    std::vector<ConnectionRow> later;
    // PIDs from 100 keep these apart from the batch, whose PIDs stay below 42.
    for (int i = 0; i < 8; ++i)
      later.push_back(RandomRecord(random, 100 + i));
    for (const int column : kColumns) {
      for (const SortDirection direction : {SortDirection::Ascending, SortDirection::Descending}) {
        AppendingViewModel oneByOne;
        StartWith(oneByOne, batch, column, direction);
        AddOneByOne(oneByOne, batch.added);
        for (ListRow* row : RowsToRemove(oneByOne))
          oneByOne.DeleteRow(row);
        AddOneByOne(oneByOne, later);

        AppendingViewModel merged;
        StartWith(merged, batch, column, direction);
        merged.MergeRows({}, AdditionsOf(batch.added));
        // The removals are read from merged after its first merge, so the same PIDs go from both
        // views.
        merged.MergeRows(RowsToRemove(merged), AdditionsOf(later));

        ASSERT_EQ(view_test::PidsInOrder(merged), view_test::PidsInOrder(oneByOne))
            << "round " << round << ", column " << column
            << (direction == SortDirection::Ascending ? " asc" : " desc");
      }
    }
  }
}

}  // namespace
}  // namespace halvane
