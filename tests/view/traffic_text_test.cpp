/*
 * Checks how byte counts and rates become text: whole bytes below 1024, then one decimal in the
 * next binary unit up to TB, with rates adding /s. Cells of traffic columns stay empty when no
 * count was set, and rows compare by the counts themselves rather than by the texts.
 */
#include "view/traffic_text.h"

#include <gtest/gtest.h>

#include "view/column_values.h"
#include "view/columns.h"
#include "view/row_compare.h"

namespace halvane {
namespace {

struct TextCase {
  std::uint64_t value;
  const char* count;
  const char* rate;
};

TEST(TrafficText, WholeBytesBelowAKilobyteThenOneDecimal) {
  const TextCase cases[] = {
      {0, "0 B", "0 B/s"},
      {1023, "1023 B", "1023 B/s"},
      {1024, "1.0 KB", "1.0 KB/s"},
      {1536, "1.5 KB", "1.5 KB/s"},
      {1048575, "1.0 MB", "1.0 MB/s"},  // 1023.999 KB rounds up into the next unit
      {1572864, "1.5 MB", "1.5 MB/s"},
      {std::uint64_t{5} << 30, "5.0 GB", "5.0 GB/s"},
      {std::uint64_t{3} << 50, "3072.0 TB", "3072.0 TB/s"},  // no unit past TB
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(ByteCountText(c.value), c.count) << c.value;
    EXPECT_EQ(ByteRateText(c.value), c.rate) << c.value;
  }
}

TEST(TrafficText, CellsAreEmptyWithoutACount) {
  ConnectionRow rec;
  rec.BytesSent = 1536;
  rec.SendRate = 0;
  EXPECT_EQ(CellText(&rec, Index(Column::BytesSent), ""), "1.5 KB");
  // A rate of zero is still a set count, so it shows as 0 B/s rather than empty.
  EXPECT_EQ(CellText(&rec, Index(Column::SendRate), ""), "0 B/s");
  EXPECT_EQ(CellText(&rec, Index(Column::BytesReceived), ""), "");
  EXPECT_EQ(CellText(&rec, Index(Column::ReceiveRate), ""), "");
}

// The cells read "900 B" and "1.0 MB", which no text order puts right: rows sort by the counts.
TEST(TrafficText, RowsSortByTheCountsNotTheCellTexts) {
  // The same holds for each of the four traffic columns, counts and rates alike.
  for (const Column column :
       {Column::BytesSent, Column::BytesReceived, Column::SendRate, Column::ReceiveRate}) {
    const ColumnInfo& info = InfoOf(column);
    ConnectionRow small, large, unknown;
    SetColumnText(small, info, "900");
    SetColumnText(large, info, "1048576");
    EXPECT_LT(CompareRows(&small, &large, info.index), 0) << info.caption;
    // unknown never had the column set, and it sorts before a row holding 900.
    EXPECT_LT(CompareRows(&unknown, &small, info.index), 0) << info.caption;
  }
}

}  // namespace
}  // namespace halvane
