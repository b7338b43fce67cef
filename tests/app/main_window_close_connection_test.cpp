/*
 * Tests closing a connection from the focused row of the main window, by the menu command or by
 * the key. Each attempt logs the question asked, the close call and any message. A refused answer
 * stops at the question. A failed close shows one message chosen by whether it was not allowed,
 * and does not refresh. A successful close is followed by a full refresh of the list. Rows that
 * cannot be closed, such as listening sockets, UDP endpoints and rows without the rights, neither
 * ask nor close, and the menu offers no close item for them.
 */
#include "app/close_connection_texts.h"
#include "main_window_fixture.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The question shows icon 1 with "No" as its default button, which is how the log records it.
const std::string kAskClose =
    std::string("Ask ") + kMsgConfirmCloseConnection + " icon=1 defaultNo=1";
const std::string kCannotClose = std::string("Message ") + kMsgCannotCloseConnection;
// The connection's two ends and socket id as the close call logs them; id 99 is set in the fixture
// constructor.
constexpr const char* kCloseFirefox =
    "CloseConnection 192.168.1.5:50000 93.184.216.34:443 socket 99";

// The log of the refresh that follows a successful close, without the auto refresh.
const std::vector<std::string> kRefresh = {"RefreshEnabled 0", "tcp table",  "udp table",
                                           "NetCount 3",       "AppCount 2", "ViewChanged",
                                           "RefreshEnabled 1", "FocusView"};

class CloseConnectionTest : public FormTest {
 protected:
  CloseConnectionTest() {
    // The third TCP row is given socket id 99, so closing it can be matched to kCloseFirefox.
    services.tables.rows.tcp[2].socketId = 99;  // firefox's established connection
  }

  void CloseFromMenu() {
    // The command runs inside HandleEvent, and RunPosted then runs anything it posted, so the log
    // holds the whole exchange.
    Form().HandleEvent([&] { Form().OnRowCommand(RowCommand::CloseConnection); });
    RunPosted();
  }

  void CloseFromKey() {
    Form().HandleEvent([&] { Form().OnViewKey(ViewKey::CloseConnection); });
    RunPosted();
  }

  // Closing takes the connection from the tables, as the system does.
  void DropFirefoxConnection() {
    auto& tcp = services.tables.rows.tcp;
    // Without this erase the refresh would still find the row, and RowOf("firefox") would not be
    // null.
    tcp.erase(tcp.begin() + 2);
  }
};

TEST_F(CloseConnectionTest, NoToTheQuestionClosesNothing) {
  FocusOn("firefox");
  surface.answerYes = false;
  CloseFromMenu();
  EXPECT_THAT(log, ElementsAre(kAskClose));
}

TEST_F(CloseConnectionTest, AFailureIsOneMessageAndNoRefresh) {
  // A false closeNotAllowed gives the general message and a true one gives the not-allowed
  // message; neither is followed by the refresh entries.
  const std::vector<std::pair<bool, std::string>> cases = {
      {false, kCannotClose},
      {true, std::string("Message ") + kMsgCloseNotAllowed},
  };
  for (const auto& [notAllowed, message] : cases) {
    log.clear();
    FocusOn("firefox");
    surface.answerYes = true;
    services.closeSucceeds = false;
    services.closeNotAllowed = notAllowed;
    CloseFromMenu();
    EXPECT_THAT(log, ElementsAre(kAskClose, kCloseFirefox, message)) << notAllowed;
  }
}

TEST_F(CloseConnectionTest, ASuccessRefreshesTheList) {
  WithoutHighlight();
  FocusOn("firefox");
  surface.answerYes = true;
  // The connection leaves the tables at the moment the close is reported, so the refresh that
  // follows no longer lists firefox.
  services.onClosed = [&](const ConnectionEnds&) { DropFirefoxConnection(); };
  CloseFromMenu();
  std::vector<std::string> expected = {kAskClose, kCloseFirefox};
  expected.insert(expected.end(), kRefresh.begin(), kRefresh.end());
  EXPECT_THAT(log, ElementsAreArray(expected));
  EXPECT_EQ(RowOf("firefox"), nullptr);
}

TEST_F(CloseConnectionTest, CtrlDeleteAsksForTheFocusedConnection) {
  FocusOn("firefox");
  surface.answerYes = false;
  // The key asks the same question as the menu item; answering no stops there.
  CloseFromKey();
  EXPECT_THAT(log, ElementsAre(kAskClose));
}

struct NothingCase {
  const char* what;
  const char* process;  // whose row is focused
  ConnectionCloseAbility ability;
};

class CloseConnectionRefused : public CloseConnectionTest,
                               public ::testing::WithParamInterface<NothingCase> {};

// Neither the key nor a click performed for the item asks or closes anything.
TEST_P(CloseConnectionRefused, NeitherAsksNorCloses) {
  // The ability pair is set before focusing, so the row's menu is built with it.
  services.closeAbility = GetParam().ability;
  FocusOn(GetParam().process);
  surface.answerYes = true;
  CloseFromKey();
  CloseFromMenu();
  EXPECT_THAT(log, IsEmpty());
  // The menu prepared for the focused row lacks the close item in every case.
  EXPECT_FALSE(Form().MenuOpener().Menu().closeConnectionItem);
}

INSTANTIATE_TEST_SUITE_P(Rows, CloseConnectionRefused,
                         ::testing::Values(NothingCase{"ListeningSocket", "sshd", {true, true}},
                                           NothingCase{"UdpEndpoint", "System", {true, true}},
                                           NothingCase{
                                               "WithoutTheRights", "firefox", {false, true}}),
                         [](const ::testing::TestParamInfo<NothingCase>& param) {
                           return std::string(param.param.what);
                         });

}  // namespace
}  // namespace halvane
