/*
 * Checks ColumnOptions, which keeps an option set per column index. Starting visibility follows
 * each column's visibleAtStart in the column table. ShowFileInfoColumns writes the full shown or
 * hidden set to the file path, description and company columns at once. Indexes outside the
 * columns are not stored and read back as 0.
 */
#include "view/column_options.h"
#include "view/column_table.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

TEST(ColumnOptions, OptionSetValues) {
  EXPECT_EQ(kShownColumnOptions, 2293);
  EXPECT_EQ(kHiddenColumnOptions, 2165);
  // The two sets differ only in coVisible, so showing or hiding a column changes no other option.
  EXPECT_EQ(kShownColumnOptions ^ kHiddenColumnOptions, coVisible);
}

TEST(ColumnOptions, VisibilityAtStartFollowsTheColumnTable) {
  const ColumnOptions options;
  for (const ColumnInfo& column : ViewColumns()) {
    EXPECT_EQ(options.IsVisible(column.index), column.visibleAtStart) << "column " << column.index;
  }
  for (int hidden :
       {Index(Column::ProcessId), Index(Column::SecurityLevel), Index(Column::FilePath),
        Index(Column::FileDescription), Index(Column::Company), Index(Column::Note)})
    EXPECT_FALSE(options.IsVisible(hidden));
  for (int shown : {1, 3, 4, 5, 6, 7, 8, 9})
    EXPECT_TRUE(options.IsVisible(shown));
}

TEST(ColumnOptions, FileInfoColumnsShowAndHideTogether) {
  ColumnOptions options;
  options.ShowFileInfoColumns(true);
  for (int column :
       {Index(Column::FilePath), Index(Column::FileDescription), Index(Column::Company)})
    EXPECT_EQ(options.Options(column), kShownColumnOptions);
  for (int column : {Index(Column::ProcessId), Index(Column::SecurityLevel), Index(Column::Note)})
    EXPECT_FALSE(options.IsVisible(column));
  options.ShowFileInfoColumns(false);
  for (int column :
       {Index(Column::FilePath), Index(Column::FileDescription), Index(Column::Company)})
    EXPECT_EQ(options.Options(column), kHiddenColumnOptions);
  // Hiding the file info columns leaves column 9, the manage column, visible.
  EXPECT_TRUE(options.IsVisible(9));
}

TEST(ColumnOptions, SetsReplaceTheWholeOptionSet) {
  ColumnOptions options;
  options.SetOptions(11, coVisible);
  // SetOptions left coVisible alone in column 11; ShowFileInfoColumns replaces that whole set
  // instead of clearing one flag.
  options.ShowFileInfoColumns(false);
  EXPECT_EQ(options.Options(11), kHiddenColumnOptions);
}

TEST(ColumnOptions, IndexesOutsideTheColumnsAreIgnored) {
  ColumnOptions options;
  options.SetOptions(-1, kShownColumnOptions);
  // kColumnCount is one past the last index, so like -1 it is ignored.
  options.SetOptions(kColumnCount, kShownColumnOptions);
  EXPECT_EQ(options.Options(-1), 0);
  EXPECT_EQ(options.Options(kColumnCount), 0);
  EXPECT_FALSE(options.IsVisible(kColumnCount));
}

}  // namespace
}  // namespace halvane
