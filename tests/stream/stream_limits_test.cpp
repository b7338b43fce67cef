// Streams a hostile remote host could send: each is stopped or skipped at a limit, with the
// reason, and the reader's memory stays bounded while it is fed.
#include <gtest/gtest.h>

#include "stream/stream_messages.h"
#include "stream/stream_protocol.h"
#include "stream/stream_reader.h"

namespace halvane {
namespace {

namespace m = stream_messages;

const std::string kHeader =
    R"({"type":"header","protocol":1,"host":"h","system":"s","halvane":"2.5"})"
    "\n";

// Rows differ only in their local port, so different ports give different keys, each with
// occurrence 0.
std::string Row(int port) {
  return R"({"Protocol":"TCP","PID":"7","LocalIP":"10.0.0.2","LocalPort":")" +
         std::to_string(port) + R"(","State":"监听","Occurrence":0})";
}

// One line of a refresh: `count` rows from port `first` in the list `list`.
std::string RefreshLine(const char* type, int refresh, const char* list, int first, int count,
                        bool more) {
  std::string line = R"({"type":")" + std::string(type) + R"(","refresh":)" +
                     std::to_string(refresh) + R"(,")" + list + R"(":[)";
  for (int n = 0; n < count; ++n)
    line += (n ? "," : "") + Row(first + n);
  // "more":true tells the reader the refresh goes on in the next line. Without it, this line ends
  // the refresh.
  return line + "]" + (more ? R"(,"more":true)" : "") + "}\n";
}

TEST(StreamLimits, AnOverLongLineIsSkippedWithoutBeingKept) {
  StreamReader reader;
  reader.Feed(kHeader);
  // A delta with far more items than a line may hold, as a flood of small pieces.
  reader.Feed(R"({"type":"delta","refresh":0,"removed":[)");
  std::string piece;
  // One piece is 16384 copies of "1,", which is 32768 bytes of a list that never closes.
  for (int n = 0; n < 16384; ++n)
    piece += "1,";
  std::size_t fed = 0;
  // Feeding one piece past kMaxStreamLineBytes makes the line surely too long. The buffer check
  // after every piece shows the reader drops the excess instead of holding it.
  while (fed <= kMaxStreamLineBytes + piece.size()) {
    reader.Feed(piece);
    fed += piece.size();
    ASSERT_LE(reader.BufferedBytes(), kMaxStreamLineBytes);
  }
  reader.Feed("1]}\n" + RefreshLine("snapshot", 0, "rows", 80, 1, false));
  ASSERT_EQ(reader.Errors().size(), 1u);
  EXPECT_EQ(reader.Errors()[0], "第2行：" + m::LineTooLong(kMaxStreamLineBytes));
  EXPECT_EQ(reader.Rows().size(), 1u);
  EXPECT_FALSE(reader.Stopped());
}

TEST(StreamLimits, ALineWithMoreItemsThanTheWriterPutsInOneIsSkipped) {
  StreamReader reader;
  // The line is short in bytes but has one item more than the writer ever puts in a line. It is
  // rejected, so no refresh completes.
  reader.Feed(kHeader + RefreshLine("snapshot", 0, "rows", 80,
                                    static_cast<int>(kStreamItemsPerLine) + 1, false));
  ASSERT_EQ(reader.Errors().size(), 1u);
  EXPECT_EQ(reader.Errors()[0], "第2行：" + m::TooManyItems(kStreamItemsPerLine));
  EXPECT_EQ(reader.CompleteRefreshes(), 0u);
}

struct EndlessCase {
  const char* name;
  StreamLimits limits;
  const char* type;  // of the lines that never end the refresh
  const char* list;
  bool newRows;  // each line adds rows not seen before
  std::string reason;
};

// Only the row and byte caps are set, and every other limit keeps its default.
StreamLimits Limits(std::uint64_t rows, std::uint64_t bytes) {
  StreamLimits limits;
  limits.maxRefreshRows = rows;
  limits.maxRefreshBytes = bytes;
  return limits;
}

class EndlessRefresh : public ::testing::TestWithParam<EndlessCase> {};

// "more":true forever: the reader stops at the limit, holding no more than it allows.
TEST_P(EndlessRefresh, StopsAtTheLimitWithTheReason) {
  const EndlessCase& c = GetParam();
  StreamReader reader(c.limits);
  // A complete 10-row snapshot on ports 0 to 9 comes first, so exactly one refresh is finished
  // before the endless one starts.
  reader.Feed(kHeader + RefreshLine("snapshot", 0, "rows", 0, 10, false));
  const bool delta = std::string_view(c.type) == "delta";
  for (int line = 0; line < 1000 && !reader.Stopped(); ++line) {
    const int first = c.newRows ? 10 + line * 100 : 0;
    const int count = c.newRows ? 100 : 10;
    reader.Feed(RefreshLine(c.type, delta ? 1 : 0, c.list, first, count, true));
    // The row count is checked after every line, so the reader never holds more rows than
    // maxRefreshRows, not only at the end.
    ASSERT_LE(reader.Rows().size(), c.limits.maxRefreshRows);
  }
  ASSERT_TRUE(reader.Stopped());
  EXPECT_NE(reader.StopReason().find(c.reason), std::string::npos) << reader.StopReason();
  EXPECT_EQ(reader.CompleteRefreshes(), 1u);
  // After the stop nothing of the unfinished refresh stays buffered.
  EXPECT_EQ(reader.BufferedBytes(), 0u);
}

// In the first two cases the 1u << 30 byte cap is out of reach, so the 5000-row cap stops them.
// Changing the same ten rows never adds rows, so the third case needs the 1u << 18 (262144) byte
// cap.
INSTANTIATE_TEST_SUITE_P(
    Hostile, EndlessRefresh,
    ::testing::Values(EndlessCase{"SnapshotOfNewRows", Limits(5000, 1u << 30), "snapshot", "rows",
                                  true, m::TooManyRows(5000)},
                      EndlessCase{"DeltaAddingRows", Limits(5000, 1u << 30), "delta", "added", true,
                                  m::TooManyRows(5000)},
                      EndlessCase{"DeltaChangingTheSameRows", Limits(5000, 1u << 18), "delta",
                                  "changed", false, m::RefreshTooLarge(1u << 18)}),
    [](const ::testing::TestParamInfo<EndlessCase>& test) { return test.param.name; });

struct JunkCase {
  const char* name;
  std::string line;
};

class JunkFlood : public ::testing::TestWithParam<JunkCase> {};

TEST_P(JunkFlood, EndsTheStreamAfterTheLimitOfLinesInARow) {
  StreamLimits limits;
  limits.maxJunkLines = 50;
  // A maxLineBytes of 1024 makes the 5000-byte "TooLong" line count as junk too.
  limits.maxLineBytes = 1024;
  StreamReader reader(limits);
  reader.Feed(kHeader + RefreshLine("snapshot", 0, "rows", 80, 1, false));
  // A good line between floods starts the count again.
  for (int n = 0; n < 49; ++n)
    reader.Feed(GetParam().line);
  reader.Feed(RefreshLine("delta", 1, "changed", 80, 1, false));
  for (int n = 0; n < 49; ++n)
    reader.Feed(GetParam().line);
  EXPECT_FALSE(reader.Stopped());
  reader.Feed(GetParam().line);
  ASSERT_TRUE(reader.Stopped());
  EXPECT_NE(reader.StopReason().find(m::TooMuchJunk(50)), std::string::npos) << reader.StopReason();
  // The snapshot's row is still held after the stop.
  EXPECT_EQ(reader.Rows().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Hostile, JunkFlood,
                         ::testing::Values(JunkCase{"NotJson", "junk\n"},
                                           JunkCase{"NotAnObject", "[1,2]\n"},
                                           JunkCase{"UnknownType", R"({"type":"gossip"})"
                                                                   "\n"},
                                           JunkCase{"NoRefresh", R"({"type":"delta"})"
                                                                 "\n"},
                                           JunkCase{"TooLong", std::string(5000, 'x') + "\n"}),
                         [](const ::testing::TestParamInfo<JunkCase>& test) {
                           // The case's name becomes the suffix of the test's name.
                           return test.param.name;
                         });

}  // namespace
}  // namespace halvane
