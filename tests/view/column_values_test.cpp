/*
 * Checks SetColumnText and ColumnText, which write a column's field from text and read it back.
 * Numbers and times keep only text their field can hold. The state text depends on the row's
 * protocol and its closed flag. Owner fields are written into the changed row's own copy of the
 * owner details.
 */
#include "view/column_values.h"

#include <gtest/gtest.h>

#include <string>

#include "connlist/tcp_state_text.h"

namespace halvane {
namespace {

// What a field holds after its text was written, read back as text.
std::string RoundTrip(Column column, std::string_view text, const char* protocol = "TCP") {
  // The protocol is set first because the State column's text is stored and read by it.
  ConnectionRow rec;
  rec.Protocol = protocol;
  SetColumnText(rec, InfoOf(column), text);
  return ColumnText(rec, InfoOf(column)).str();
}

// A text that spells no value of its field, or one out of its range, leaves the field unknown.
TEST(ColumnValues, NumbersAndTimesKeepOnlyWhatTheirFieldHolds) {
  // 65535 is the top port and 4294967295 the top 32-bit PID; one more, a sign, a space or hex
  // leave the field unknown, read back as empty.
  const struct {
    Column column;
    const char* text;
    const char* kept;
  } cases[] = {
      {Column::LocalPort, "65535", "65535"},
      {Column::LocalPort, "65536", ""},
      {Column::RemotePort, "0", "0"},
      {Column::RemotePort, "-1", ""},
      {Column::RemotePort, " 80", ""},
      {Column::ProcessId, "4294967295", "4294967295"},
      {Column::ProcessId, "4294967296", ""},
      {Column::ProcessId, "0x10", ""},
      {Column::ParentPid, "1", "1"},
      {Column::ParentPid, "", ""},
      {Column::BytesSent, "18446744073709551615", "18446744073709551615"},
      {Column::BytesSent, "18446744073709551616", ""},
      {Column::Started, "2026-12-13 05:00:01", "2026-12-13 05:00:01"},
      {Column::Started, "yesterday", ""},
      {Column::State, "监听", "监听"},
      {Column::State, "已关闭", "未知状态0"},  // a closed row streams as no state
      {Column::LocalIp, "not checked", "not checked"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RoundTrip(c.column, c.text), c.kept) << c.text;
}

TEST(ColumnValues, TheStateShowsAsTheRowsProtocolAndClosingSay) {
  ConnectionRow rec;
  rec.StateCode = 5;
  rec.Protocol = "UDP";
  // A UDP row shows no state even with a code set; TCPv6 shows code 5, and the closed flag
  // overrides the code.
  EXPECT_EQ(StateTextOf(rec), "");
  rec.Protocol = "TCPv6";
  EXPECT_EQ(StateTextOf(rec), "已建立");
  rec.Closed = true;
  EXPECT_EQ(StateTextOf(rec), "已关闭");
  EXPECT_EQ(RoundTrip(Column::State, "Listen", "TCP"), "监听");  // the English text
}

TEST(ColumnValues, OwnerFieldsGoIntoTheirOwnCopyOfTheDetails) {
  ConnectionRow first;
  SetColumnText(first, InfoOf(Column::User), "alice");
  ConnectionRow second = first;
  // The second row starts as a copy of the first; writing its parent PID leaves the first row's
  // empty while the second keeps alice.
  SetColumnText(second, InfoOf(Column::ParentPid), "7");
  EXPECT_EQ(ColumnText(first, InfoOf(Column::ParentPid)).view(), "");
  EXPECT_EQ(ColumnText(second, InfoOf(Column::ParentPid)).view(), "7");
  EXPECT_EQ(ColumnText(second, InfoOf(Column::User)).view(), "alice");
  EXPECT_TRUE(IsOwnerField(InfoOf(Column::Started)));
  EXPECT_FALSE(IsOwnerField(InfoOf(Column::ProcessId)));
}

}  // namespace
}  // namespace halvane
