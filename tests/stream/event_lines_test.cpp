/*
 * Checks EventWriter, which turns connection rows into JSON lines shaped like osquery's
 * differential results. Each Refresh call compares the rows given with those of the previous call
 * and writes a "removed" line for each row that went and an "added" line for each that came. The
 * Mark field plays no part in the comparison. CalendarTimeUtc gives the calendarTime text of a
 * unix time.
 */
#include "stream/event_lines.h"

#include <gtest/gtest.h>

#include "connlist/tcp_state_text.h"
#include "stream/json_value.h"

namespace halvane {
namespace {

// The last two cases straddle midnight: 09:00:00 plus 53999 s is 23:59:59, and plus 54000 s is
// 00:00:00 the next day.
TEST(EventLines, CalendarTimeReadsAsOsqueryWritesIt) {
  const std::vector<std::pair<std::int64_t, const char*>> cases = {
      {0, "Thu Jan 01 00:00:00 1970 UTC"},
      {951782400, "Tue Feb 29 00:00:00 2000 UTC"},
      {1797152400, "Sun Dec 13 09:00:00 2026 UTC"},
      {1797152400 + 53999, "Sun Dec 13 23:59:59 2026 UTC"},
      {1797152400 + 54000, "Mon Dec 14 00:00:00 2026 UTC"},
  };
  for (const auto& [time, text] : cases)
    EXPECT_EQ(CalendarTimeUtc(time), text);
}

// A fixed TCP record. Only the state text varies, and it is stored as its code.
ConnectionRow Row(const char* state) {
  ConnectionRow rec;
  rec.Protocol = "TCP";
  rec.Process.Edit().PID = 42;
  rec.LocalIP = "10.0.0.2";
  rec.LocalPort = 5000;
  rec.RemoteIP = "10.0.0.9";
  rec.RemotePort = 443;
  rec.StateCode = TcpStateCodeOf(state);
  rec.Process.Edit().ProcessName = "curl";
  rec.Mark = "add";
  return rec;
}

// Splits the output at each newline and parses every piece as JSON. A failed parse is reported
// with its error and left out.
std::vector<JsonValue> Parsed(const std::string& lines) {
  std::vector<JsonValue> values;
  for (std::size_t at = 0; at < lines.size();) {
    const std::size_t end = lines.find('\n', at);
    JsonParse parse = ParseJson(std::string_view(lines).substr(at, end - at));
    EXPECT_TRUE(parse.value) << parse.error;
    if (parse.value)
      values.push_back(std::move(*parse.value));
    at = end + 1;
  }
  return values;
}

// One new row gives one line whose ten members come in a fixed order with fixed kinds. The columns
// follow EventColumns() in order, all as strings, and Mark is not among them.
TEST(EventLines, EachLineHasOsquerysMembersInOrderWithTheirTypes) {
  EventWriter writer("box-1");
  const ConnectionRow rec = Row("已建立");
  const std::vector<JsonValue> lines = Parsed(writer.Refresh({&rec}, 1797152400));
  ASSERT_EQ(lines.size(), 1u);
  using K = JsonValue::Kind;
  const std::vector<std::pair<std::string, K>> members = {
      {"name", K::String},     {"hostIdentifier", K::String}, {"calendarTime", K::String},
      {"unixTime", K::Number}, {"epoch", K::Number},          {"counter", K::Number},
      {"numerics", K::Bool},   {"decorations", K::Object},    {"columns", K::Object},
      {"action", K::String}};
  ASSERT_EQ(lines[0].members.size(), members.size());
  for (std::size_t m = 0; m < members.size(); ++m) {
    EXPECT_EQ(lines[0].members[m].first, members[m].first);
    EXPECT_EQ(lines[0].members[m].second.kind, members[m].second) << members[m].first;
  }
  EXPECT_EQ(lines[0].Find("name")->text, "halvane_connections");
  EXPECT_EQ(lines[0].Find("unixTime")->number, 1797152400);
  EXPECT_EQ(lines[0].Find("action")->text, "added");
  const JsonValue& columns = *lines[0].Find("columns");
  ASSERT_EQ(columns.members.size(), EventColumns().size());
  for (std::size_t c = 0; c < columns.members.size(); ++c) {
    EXPECT_EQ(columns.members[c].first, EventColumns()[c]->fieldName);
    EXPECT_EQ(columns.members[c].second.kind, K::String);
  }
  EXPECT_EQ(columns.Find("Mark"), nullptr);
  EXPECT_EQ(columns.Find("ProcessName")->text, "curl");
}

// Clearing the mark alone writes nothing. A changed state writes the old row as removed, then the
// new row as added. A Refresh with no rows removes the last row with its latest state.
TEST(EventLines, AChangedStateIsARemovedLineThenAnAddedLineAndMarksAreNoChange) {
  EventWriter writer("box-1");
  ConnectionRow rec = Row("已建立");
  writer.Refresh({&rec}, 100);
  rec.Mark = "";
  EXPECT_EQ(writer.Refresh({&rec}, 110), "");  // only the mark went: nothing to tell
  rec.StateCode = TcpStateCodeOf("等待关闭");
  rec.Mark = "md";
  const std::vector<JsonValue> lines = Parsed(writer.Refresh({&rec}, 120));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Find("action")->text, "removed");
  EXPECT_EQ(lines[0].Find("columns")->Find("State")->text, "已建立");
  EXPECT_EQ(lines[1].Find("action")->text, "added");
  EXPECT_EQ(lines[1].Find("columns")->Find("State")->text, "等待关闭");
  // The third Refresh call carries counter 2.
  EXPECT_EQ(lines[1].Find("counter")->number, 2);
  const std::vector<JsonValue> gone = Parsed(writer.Refresh({}, 130));
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].Find("action")->text, "removed");
  EXPECT_EQ(gone[0].Find("columns")->Find("State")->text, "等待关闭");
}

}  // namespace
}  // namespace halvane
