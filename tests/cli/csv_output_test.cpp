/*
 * Checks that streaming CSV through WriteCsv gives exactly the text FormatCsv returns, for row
 * counts chosen around the piece size and the second-thread threshold, including zero rows.
 */
#include "cli/csv_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "view/row_format.h"

namespace halvane {
namespace {

// Rows that differ from one another, some with fields that need quotes.
std::vector<ConnectionRow> NumberedRows(std::size_t count) {
  std::vector<ConnectionRow> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    rows[i].LocalPort = static_cast<std::uint16_t>(i);
    // Every seventh row, from row 0 on, gets a name with a quote and a comma, so escaping shows up
    // throughout the output.
    rows[i].Process.Edit().ProcessName = i % 7 == 0 ? "say \"hi\", row " + std::to_string(i) : "p";
  }
  return rows;
}

TEST(WriteCsv, WritesWhatFormatCsvGivesWhereverThePiecesAndHalvesFall) {
  const std::size_t counts[] = {0,
                                1,
                                kCsvRowsPerPiece - 1,
                                kCsvRowsPerPiece,
                                kCsvRowsPerPiece + 1,
                                kCsvRowsForSecondThread - 1,
                                kCsvRowsForSecondThread,
                                kCsvRowsForSecondThread + 1 + 3 * kCsvRowsPerPiece};
  for (const std::size_t count : counts) {
    const std::vector<ConnectionRow> rows = NumberedRows(count);
    std::vector<const ConnectionRow*> pointers;
    for (const ConnectionRow& rec : rows)
      pointers.push_back(&rec);
    std::ostringstream out;
    WriteCsv(pointers, out);
    // EXPECT_TRUE on == reports only the row count on failure, not both full texts.
    EXPECT_TRUE(out.str() == FormatCsv(pointers)) << count << " rows";
  }
}

}  // namespace
}  // namespace halvane
