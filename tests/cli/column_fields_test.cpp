/*
 * Checks that the CSV header, the JSON keys and the console table header all come from the column
 * table, so adding or reordering a column changes all three formats together.
 */
#include <gtest/gtest.h>

#include <string>

#include "view/column_table.h"
#include "view/row_format.h"

// The console companion's captions and field names are the column table's.

namespace halvane {
namespace {

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find_first_of("\r\n"));
}

// Even with no rows, the CSV's first line is every record column's fieldName in table order,
// joined by commas.
TEST(ColumnFields, CsvHeaderNamesTheTablesRecordFields) {
  std::string header;
  for (const ColumnInfo* info : RecordFieldColumns())
    header += (header.empty() ? "" : ",") + std::string(info->fieldName);
  EXPECT_EQ(FirstLine(FormatCsv({})), header);
}

TEST(ColumnFields, JsonKeysAreTheTablesRecordFields) {
  ConnectionRow rec;
  const std::string line = FormatJsonLines({&rec});
  std::size_t at = 0;
  for (const ColumnInfo* info : RecordFieldColumns()) {
    // Searching from the last match makes the keys pass only if they appear in column order.
    const std::size_t found = line.find('"' + std::string(info->fieldName) + "\": ", at);
    ASSERT_NE(found, std::string::npos) << info->fieldName;
    at = found;
  }
}

TEST(ColumnFields, TableHeaderHasTheConsoleColumnsCaptionsInOrder) {
  const std::string header = FirstLine(FormatTable({}));
  std::size_t at = 0;
  for (const ColumnInfo& info : ViewColumns()) {
    // Only columns marked inConsoleTable must appear, each caption after the end of the one
    // before.
    if (!info.inConsoleTable)
      continue;
    const std::size_t found = header.find(info.caption, at);
    ASSERT_NE(found, std::string::npos) << info.caption;
    at = found + std::string(info.caption).size();
  }
}

}  // namespace
}  // namespace halvane
