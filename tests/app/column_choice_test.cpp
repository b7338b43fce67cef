/*
 * Checks the saved text forms of column choices and widths. Choices are names joined by commas and
 * widths are name:width pairs, each parsed back to column indexes. Parsing drops whatever it
 * cannot use, and writing drops indexes that are not a choice.
 */
#include "app/column_choice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "view/column_table.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ColumnChoiceTest, ColumnNamesRoundTripAndSkipWhatIsNoChoice) {
  const std::vector<int> chosen = {Index(Column::User), Index(Column::ProcessId)};
  // ProcessId is written under the name PID.
  EXPECT_EQ(ColumnNamesText(chosen), "User,PID");
  EXPECT_THAT(ParseColumnNames("User,PID"),
              ElementsAre(Index(Column::User), Index(Column::ProcessId)));
  // Names of columns tied to other options, unknown names, repeats and empty items go.
  EXPECT_THAT(ParseColumnNames("ProcessPath,Nope,User,,User,Service"),
              ElementsAre(Index(Column::User), Index(Column::Service)));
  EXPECT_THAT(ParseColumnNames(""), IsEmpty());
  // Control and non-UTF-8 bytes make no known name, and the empty items after them are skipped, so
  // nothing is chosen.
  EXPECT_THAT(ParseColumnNames("\x01\xff garbage ,,,"), IsEmpty());
  // Process is left out of the names list, and 99 and -1 name no column, so nothing is written.
  EXPECT_EQ(ColumnNamesText({Index(Column::Process), 99, -1}), "");
  // The traffic columns, shown at start, may be chosen too (to be hidden).
  const std::vector<int> traffic = {Index(Column::BytesSent), Index(Column::BytesReceived),
                                    Index(Column::SendRate), Index(Column::ReceiveRate)};
  EXPECT_EQ(ColumnNamesText(traffic), "BytesSent,BytesReceived,SendRate,ReceiveRate");
  EXPECT_EQ(ParseColumnNames("BytesSent,BytesReceived,SendRate,ReceiveRate"), traffic);
}

TEST(ColumnChoiceTest, WidthsRoundTripAndSkipPairsThatDoNotParse) {
  const std::map<int, int> widths = {{Index(Column::Process), 150},
                                     {Index(Column::CommandLine), 400}};
  // Pairs are written in the map's key order, Process under the name ProcessName.
  EXPECT_EQ(ColumnWidthsText(widths), "ProcessName:150,CommandLine:400");
  EXPECT_EQ(ParseColumnWidths("ProcessName:150,CommandLine:400"), widths);
  const std::map<int, int> kept = {{Index(Column::State), 90}};
  // Only State:90 survives. Protocol:7 and LocalIP:2001 are rejected for their width values, and
  // Nope names no column. RemoteIP:abc and Company:60x are not whole numbers, LocalPort has no
  // width, and -5 is negative.
  EXPECT_EQ(ParseColumnWidths("State:90,Protocol:7,LocalIP:2001,Nope:50,RemoteIP:abc,LocalPort,"
                              "RemotePort:-5,Company:60x"),
            kept);
  EXPECT_THAT(ParseColumnWidths(""), IsEmpty());
}

}  // namespace
}  // namespace halvane
