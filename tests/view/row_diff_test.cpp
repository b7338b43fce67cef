// RowDiff: which rows a refresh added, changed and removed, by key and occurrence.
#include "view/row_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/column_values.h"

namespace halvane {
namespace {

ConnectionRow Row(std::uint32_t pid, std::uint16_t port, std::int32_t state = 2) {
  ConnectionRow rec;
  rec.Protocol = "TCP";
  rec.Process.Edit().PID = pid;
  rec.LocalIP = "127.0.0.1";
  rec.LocalPort = port;
  rec.StateCode = state;
  return rec;
}

// These pointers last only while the vector is unchanged, so each call to Next builds them afresh
// from the current rows.
std::vector<const ConnectionRow*> Pointers(const std::vector<ConnectionRow>& rows) {
  std::vector<const ConnectionRow*> pointers;
  for (const ConnectionRow& rec : rows)
    pointers.push_back(&rec);
  return pointers;
}

// Unpacks a packed before-text into fields, which follow RecordFieldColumns order, and returns the
// field for the column; it returns empty when the column is not among them.
std::string FieldOf(const std::string& packed, Column column) {
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  const std::vector<std::string_view> texts = UnpackFields(packed);
  for (std::size_t f = 0; f < fields.size(); ++f)
    if (fields[f]->column == column)
      return std::string(texts.at(f));
  return {};
}

// Occurrences count from 0 within each key: the two PID 1 port 80 rows get 0 and 1, and the PID 2
// row starts again at 0.
TEST(RowDiffTest, FirstRefreshAddsEveryRowNumberedWithinItsKey) {
  RowDiff diff(RecordFieldColumns());
  const std::vector<ConnectionRow> rows = {Row(1, 80), Row(1, 80), Row(2, 80)};
  const RowDiff::Changes& changes = diff.Next(Pointers(rows));
  ASSERT_EQ(changes.added.size(), 3u);
  EXPECT_EQ(changes.added[0].occurrence, 0u);
  EXPECT_EQ(changes.added[1].occurrence, 1u);
  EXPECT_EQ(changes.added[2].occurrence, 0u);
  EXPECT_EQ(changes.added[2].row, &rows[2]);
}

TEST(RowDiffTest, EqualTextsHeldApartAreNoChange) {
  // Two separately stored copies of the same 200-byte text compare equal by content, so the
  // refresh reports nothing.
  const std::string path(200, 'p');
  std::vector<ConnectionRow> first = {Row(1, 80)}, second = {Row(1, 80)};
  SetColumnText(first[0], InfoOf(Column::CommandLine), path);
  SetColumnText(second[0], InfoOf(Column::CommandLine),
                path);  // the same long text in a block of its own
  RowDiff diff(RecordFieldColumns());
  diff.Next(Pointers(first));
  first.clear();  // the diff keeps what it needs of the rows it saw
  EXPECT_TRUE(diff.Next(Pointers(second)).Empty());
}

TEST(RowDiffTest, AChangedFieldGivesTheRowAndItsFieldsBefore) {
  std::vector<ConnectionRow> rows = {Row(1, 80), Row(1, 81)};
  // Whole rows are compared, not only keys. Only the command line changes, and the change carries
  // the row and its packed fields from the previous refresh.
  SetColumnText(rows[1], InfoOf(Column::CommandLine), std::string(100, 'a'));
  RowDiff diff(RecordFieldColumns());
  diff.Next(Pointers(rows));
  SetColumnText(rows[1], InfoOf(Column::CommandLine), std::string(100, 'b'));
  const RowDiff::Changes& changes = diff.Next(Pointers(rows));
  ASSERT_EQ(changes.changed.size(), 1u);
  EXPECT_TRUE(changes.added.empty() && changes.removed.empty());
  EXPECT_EQ(changes.changed[0].row, &rows[1]);
  EXPECT_EQ(FieldOf(changes.changed[0].before, Column::CommandLine), std::string(100, 'a'));
  // The changed fields are remembered, so the same rows given again report nothing.
  EXPECT_TRUE(diff.Next(Pointers(rows)).Empty());
}

TEST(RowDiffTest, WhenTheFirstOfTwoRowsOfAKeyGoesTheLastOccurrenceIsRemoved) {
  // Both rows share the key PID 1 port 80, with state codes 2 and 1. Once the first goes, the
  // survivor becomes occurrence 0: occurrence 1 is reported removed, and occurrence 0 is reported
  // changed, with the first row's state text as its before.
  std::vector<ConnectionRow> rows = {Row(1, 80, 2), Row(1, 80, 1)};
  RowDiff diff(RecordFieldColumns());
  diff.Next(Pointers(rows));
  rows.erase(rows.begin());
  const RowDiff::Changes& changes = diff.Next(Pointers(rows));
  ASSERT_EQ(changes.removed.size(), 1u);
  EXPECT_EQ(changes.removed[0].occurrence, 1u);
  EXPECT_EQ(FieldOf(changes.removed[0].before, Column::State), "关闭");
  ASSERT_EQ(changes.changed.size(), 1u);
  EXPECT_EQ(changes.changed[0].occurrence, 0u);
  EXPECT_EQ(FieldOf(changes.changed[0].before, Column::State), "监听");
}

// Many keys, most of them gone and some back: the keys that stay are still found.
TEST(RowDiffTest, KeysStayFoundAcrossRemovalsAndReturns) {
  std::vector<ConnectionRow> all;
  // 3000 rows spread over 37 PIDs, each with its own port, so every key is distinct.
  for (int n = 0; n < 3000; ++n)
    all.push_back(Row(static_cast<std::uint32_t>(n % 37), static_cast<std::uint16_t>(n)));
  RowDiff diff(RecordFieldColumns());
  EXPECT_EQ(diff.Next(Pointers(all)).added.size(), all.size());
  std::vector<ConnectionRow> some;
  // Keeping every third row drops 2000 rows; giving the full list again brings exactly those 2000
  // back as added.
  for (std::size_t n = 0; n < all.size(); n += 3)
    some.push_back(all[n]);
  const RowDiff::Changes& fewer = diff.Next(Pointers(some));
  EXPECT_EQ(fewer.removed.size(), all.size() - some.size());
  EXPECT_TRUE(fewer.added.empty() && fewer.changed.empty());
  EXPECT_TRUE(diff.Next(Pointers(some)).Empty());
  const RowDiff::Changes& back = diff.Next(Pointers(all));
  EXPECT_EQ(back.added.size(), all.size() - some.size());
  EXPECT_TRUE(back.removed.empty() && back.changed.empty());
  EXPECT_TRUE(diff.Next(Pointers(all)).Empty());
}

TEST(RowDiffTest, ARowThatGoesAndComesBackIsAddedAgain) {
  const std::vector<ConnectionRow> rows = {Row(1, 80)};
  RowDiff diff(RecordFieldColumns());
  diff.Next(Pointers(rows));
  // An empty refresh removes the row; when it returns it is added again at occurrence 0.
  EXPECT_EQ(diff.Next({}).removed.size(), 1u);
  const RowDiff::Changes& again = diff.Next(Pointers(rows));
  ASSERT_EQ(again.added.size(), 1u);
  EXPECT_EQ(again.added[0].occurrence, 0u);
}

// A row put in front moves every other one place down: they are still the rows they were.
TEST(RowDiffTest, RowsThatMovedInTheListAreNoChange) {
  std::vector<ConnectionRow> rows;
  for (int n = 0; n < 100; ++n)
    rows.push_back(Row(1, static_cast<std::uint16_t>(n)));
  RowDiff diff(RecordFieldColumns());
  diff.Next(Pointers(rows));
  // The insert shifts every row down one place, yet only the new row is added, because rows are
  // matched by key and occurrence, not by position. The swap below likewise reports nothing.
  rows.insert(rows.begin(), Row(2, 80));
  const RowDiff::Changes& changes = diff.Next(Pointers(rows));
  ASSERT_EQ(changes.added.size(), 1u);
  EXPECT_EQ(changes.added[0].row, &rows[0]);
  EXPECT_TRUE(changes.changed.empty() && changes.removed.empty());
  std::swap(rows[10], rows[20]);
  EXPECT_TRUE(diff.Next(Pointers(rows)).Empty());
}

}  // namespace
}  // namespace halvane
