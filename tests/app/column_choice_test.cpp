#include "app/column_choice.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "view/column_table.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(ColumnChoiceTest, ShownColumnsRoundTripAndSkipWhatIsNoChoice) {
  const std::vector<int> chosen = {Index(Column::User), Index(Column::ProcessId)};
  EXPECT_EQ(ShownColumnsText(chosen), "User,PID");
  EXPECT_THAT(ParseShownColumns("User,PID"),
              ElementsAre(Index(Column::User), Index(Column::ProcessId)));
  // Names of columns tied to other options, unknown names, repeats and empty items go.
  EXPECT_THAT(ParseShownColumns("ProcessPath,Nope,User,,User,Service"),
              ElementsAre(Index(Column::User), Index(Column::Service)));
  EXPECT_THAT(ParseShownColumns(""), IsEmpty());
  EXPECT_THAT(ParseShownColumns("\x01\xff garbage ,,,"), IsEmpty());
  EXPECT_EQ(ShownColumnsText({Index(Column::Process), 99, -1}), "");
}

TEST(ColumnChoiceTest, WidthsRoundTripAndSkipPairsThatDoNotParse) {
  const std::map<int, int> widths = {{Index(Column::Process), 150},
                                     {Index(Column::CommandLine), 400}};
  EXPECT_EQ(ColumnWidthsText(widths), "ProcessName:150,CommandLine:400");
  EXPECT_EQ(ParseColumnWidths("ProcessName:150,CommandLine:400"), widths);
  const std::map<int, int> kept = {{Index(Column::State), 90}};
  EXPECT_EQ(ParseColumnWidths("State:90,Protocol:7,LocalIP:2001,Nope:50,RemoteIP:abc,LocalPort,"
                              "RemotePort:-5,Company:60x"),
            kept);
  EXPECT_THAT(ParseColumnWidths(""), IsEmpty());
}

}  // namespace
}  // namespace halvane
