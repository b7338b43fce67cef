/*
 * Checks the state RowMenu holds for the row context menu. PrepareRowMenu sets the four process
 * items from whether the row has a path and decides whether closing the connection is allowed,
 * while copy is never touched. PrepareMenuForRow does this for a row pointer and reports whether a
 * menu should pop up. PrepareMenuForClick does it only for a click on column 9 with a focused row.
 * Items keep their state between preparations, since other controls read them.
 */
#include "view/row_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "connlist/tcp_state_text.h"
#include "view/row_menu_texts.h"

namespace halvane {
namespace {

// The first flag permits closing connections at all and the second permits closing IPv6 ones, as
// the NoRights and Ipv6 cases below show.
constexpr ConnectionCloseAbility kAllowed{true, true};

ConnectionRow RecWithPath(std::string path) {
  ConnectionRow rec;
  rec.Process.Edit().ProcessName = "x.exe";
  rec.Process.Edit().ProcessPath = std::move(path);
  return rec;
}

// The four process items and copy all off, so a test can see which of them a preparation turns on.
RowMenu AllDisabled() {
  return RowMenu{false, false, false, false, false};
}

// The details, end-process, locate and properties items always move together, so they are checked
// as one.
void ExpectFour(const RowMenu& menu, bool enabled) {
  EXPECT_EQ(menu.detailsItem, enabled);
  EXPECT_EQ(menu.endProcessItem, enabled);
  EXPECT_EQ(menu.locateItem, enabled);
  EXPECT_EQ(menu.propertiesItem, enabled);
}

TEST(RowMenu, AllItemsEnabledWhenTheWindowOpens) {
  // A menu not yet prepared has every item enabled.
  const RowMenu menu;
  ExpectFour(menu, true);
  EXPECT_TRUE(menu.copyItem);
}

TEST(RowMenu, EmptyPathDisablesTheFourAndLeavesCopy) {
  RowMenu menu;
  // An empty path turns the four off, yet a row is still given, so the menu still pops up.
  const ConnectionRow system = RecWithPath("");  // the System and Idle processes
  EXPECT_TRUE(PrepareMenuForRow(menu, &system, kAllowed));
  ExpectFour(menu, false);
  EXPECT_TRUE(menu.copyItem);
}

TEST(RowMenu, PreparationNeverTouchesCopy) {
  RowMenu menu = AllDisabled();
  const ConnectionRow withPath = RecWithPath("/usr/bin/ssh");
  // Takes the row by reference and returns nothing, unlike the pointer form.
  PrepareRowMenu(menu, withPath, kAllowed);
  ExpectFour(menu, true);
  EXPECT_FALSE(menu.copyItem);  // left as it was, whatever that is
}

TEST(RowMenu, PathEnablesTheFour) {
  RowMenu menu = AllDisabled();
  const ConnectionRow withPath = RecWithPath("/usr/sbin/sshd");
  EXPECT_TRUE(PrepareMenuForRow(menu, &withPath, kAllowed));
  ExpectFour(menu, true);
}

TEST(RowMenu, NoRowShowsNoMenuAndKeepsTheLastState) {
  RowMenu menu;
  const ConnectionRow system = RecWithPath("");
  ASSERT_TRUE(PrepareMenuForRow(menu, &system, kAllowed));
  // Without a row nothing is prepared and the items keep the disabled state of the previous call.
  EXPECT_FALSE(PrepareMenuForRow(menu, nullptr, kAllowed));  // right click below the last row
  ExpectFour(menu, false);
}

TEST(RowMenu, StatePersistsUntilTheNextPreparation) {
  // The double click and the end-process button read the state of the last preparation.
  RowMenu menu;
  const ConnectionRow system = RecWithPath("");
  const ConnectionRow withPath = RecWithPath("/usr/bin/ssh");
  PrepareMenuForRow(menu, &system, kAllowed);
  // Only column 9, the manage column, prepares the menu, and only when a row has focus.
  PrepareMenuForClick(menu, 3, &withPath, kAllowed);  // not the manage column: no preparation
  PrepareMenuForClick(menu, 9, nullptr, kAllowed);    // no focused row: no preparation
  PrepareMenuForRow(menu, nullptr, kAllowed);
  ExpectFour(menu, false);
  PrepareMenuForRow(menu, &withPath, kAllowed);
  ExpectFour(menu, true);
}

struct ColumnClickCase {
  const char* name;
  int column;
  bool hasFocusedRow;
  const char* path;
  bool popsUp;
  bool enabledAfter;  // the four items, starting all disabled
};

class ManageColumnClick : public ::testing::TestWithParam<ColumnClickCase> {};

// A click pops up the menu only on column 9 with a focused row; the four turn on only then and
// only if the path is not empty, and copy stays off throughout.
TEST_P(ManageColumnClick, PreparesAndPopsUpOnlyForTheManageColumnWithAFocusedRow) {
  const ColumnClickCase& c = GetParam();
  RowMenu menu = AllDisabled();
  const ConnectionRow focused = RecWithPath(c.path);
  EXPECT_EQ(PrepareMenuForClick(menu, c.column, c.hasFocusedRow ? &focused : nullptr, kAllowed),
            c.popsUp);
  ExpectFour(menu, c.enabledAfter);
  EXPECT_FALSE(menu.copyItem);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ManageColumnClick,
    ::testing::Values(ColumnClickCase{"ManageWithPath", 9, true, "/usr/bin/ssh", true, true},
                      ColumnClickCase{"ManageEmptyPath", 9, true, "", true, false},
                      ColumnClickCase{"ManageWithoutFocus", 9, false, "/usr/bin/ssh", false, false},
                      ColumnClickCase{"ProcessColumn", 1, true, "/usr/bin/ssh", false, false},
                      ColumnClickCase{"ProcessIdColumn", 0, true, "/usr/bin/ssh", false, false},
                      ColumnClickCase{"RemarkColumn", 13, true, "/usr/bin/ssh", false, false},
                      ColumnClickCase{"NoColumn", -1, true, "/usr/bin/ssh", false, false}),
    [](const ::testing::TestParamInfo<ColumnClickCase>& param) {
      // Names each instance after its case, so a failure shows which click it was.
      return std::string(param.param.name);
    });

// Starting from the enabled default, a manage click on a row without a path turns the four off and
// keeps copy enabled.
TEST(RowMenu, ManageClickWithEmptyPathDisablesAfterEnabledState) {
  RowMenu menu;
  const ConnectionRow system = RecWithPath("");
  EXPECT_TRUE(PrepareMenuForClick(menu, 9, &system, kAllowed));
  ExpectFour(menu, false);
  EXPECT_TRUE(menu.copyItem);
}

struct CloseCase {
  const char* name;
  const char* protocol;
  // The numbering is the one TcpStateText uses; 0 leaves the state unset, as on UDP rows.
  std::int32_t state;  // TcpStateText numbering; 0: the row's state stays empty (UDP)
  bool closed;
  ConnectionCloseAbility ability;
  CloseBlock expected;
};

class CloseConnectionItem : public ::testing::TestWithParam<CloseCase> {};

// closeBlock names why closing is refused; the item is enabled exactly when that is None, and only
// None has an empty text.
TEST_P(CloseConnectionItem, IsEnabledOnlyForOpenTcpConnectionsThePlatformMayClose) {
  const CloseCase& c = GetParam();
  ConnectionRow rec = RecWithPath("/usr/bin/ssh");
  rec.Protocol = c.protocol;
  rec.StateCode = c.state;
  rec.Closed = c.closed;
  RowMenu menu;
  PrepareRowMenu(menu, rec, c.ability);
  EXPECT_EQ(menu.closeBlock, c.expected);
  EXPECT_EQ(menu.closeConnectionItem, c.expected == CloseBlock::None);
  EXPECT_EQ(std::string(CloseBlockText(c.expected)).empty(), c.expected == CloseBlock::None);
}

constexpr ConnectionCloseAbility kIpv4Only{true, false};
constexpr ConnectionCloseAbility kNoRights{false, true};
using enum CloseBlock;

// Open states are 3 and 5 to 10; states 1, 2, 4, 11 and 12, UDP rows and rows marked closed give
// NotOpen. NotOpen wins over missing rights, as ListenWithoutRights shows, and the Ipv6 block hits
// only TCPv6 rows when the second ability flag is off.
INSTANTIATE_TEST_SUITE_P(
    States, CloseConnectionItem,
    ::testing::Values(CloseCase{"Closed", "TCP", 1, false, kAllowed, NotOpen},
                      CloseCase{"Listen", "TCP", 2, false, kAllowed, NotOpen},
                      CloseCase{"SynSent", "TCP", 3, false, kAllowed, None},
                      CloseCase{"SynReceived", "TCP", 4, false, kAllowed, NotOpen},
                      CloseCase{"Established", "TCP", 5, false, kAllowed, None},
                      CloseCase{"FinWait1", "TCP", 6, false, kAllowed, None},
                      CloseCase{"FinWait2", "TCP", 7, false, kAllowed, None},
                      CloseCase{"CloseWait", "TCP", 8, false, kAllowed, None},
                      CloseCase{"Closing", "TCP", 9, false, kAllowed, None},
                      CloseCase{"LastAck", "TCP", 10, false, kAllowed, None},
                      CloseCase{"TimeWait", "TCP", 11, false, kAllowed, NotOpen},
                      CloseCase{"DeleteTcb", "TCP", 12, false, kAllowed, NotOpen},
                      CloseCase{"Udp", "UDP", 0, false, kAllowed, NotOpen},
                      CloseCase{"Udp6", "UDPv6", 0, false, kAllowed, NotOpen},
                      CloseCase{"ClosedRow", "TCP", 5, true, kAllowed, NotOpen},
                      CloseCase{"Tcp6", "TCPv6", 5, false, kAllowed, None},
                      CloseCase{"Tcp6WhereOnlyIpv4Closes", "TCPv6", 5, false, kIpv4Only, Ipv6},
                      CloseCase{"Tcp4WhereOnlyIpv4Closes", "TCP", 5, false, kIpv4Only, None},
                      CloseCase{"WithoutRights", "TCP", 5, false, kNoRights, NoRights},
                      CloseCase{"ListenWithoutRights", "TCP", 2, false, kNoRights, NotOpen}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

// Each refusal maps to its own text constant, which the menu shows on the disabled close item.
TEST(RowMenu, TheCloseItemNamesWhyItIsDisabled) {
  EXPECT_STREQ(CloseBlockText(CloseBlock::NoRights), kCloseBlockedNoRights);
  EXPECT_STREQ(CloseBlockText(CloseBlock::Ipv6), kCloseBlockedIpv6);
  EXPECT_STREQ(CloseBlockText(CloseBlock::NotOpen), kCloseBlockedNotOpen);
}

}  // namespace
}  // namespace halvane
