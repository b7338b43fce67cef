#include "app/main_window_layout.h"
#include "app/remote_rows.h"
#include "app/remote_texts.h"
#include "main_window_fixture.h"
#include "stream/stream_writer.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

ConnectionRow RemoteRow(std::uint16_t localPort, std::uint32_t pid, const char* name) {
  ConnectionRow rec;
  rec.Protocol = "TCP";
  rec.StateCode = 2;  // 监听
  rec.LocalIP = "0.0.0.0";
  rec.LocalPort = localPort;
  rec.Process.Edit().PID = pid;
  rec.Process.Edit().ProcessName = name;
  rec.Process.Edit().ProcessPath = std::string("/srv/bin/") + name;
  rec.Process.Edit().Description = "remote program";
  return rec;
}

// A window over the rows of a remote host's stream, whose writer the test drives.
class RemoteFormTest : public FormTest {
 protected:
  RemoteFormTest() {
    origin = RowOrigin{&rows, "admin@web-3"};
    stream = StreamWriter::Header({"web-3", "Linux 6.1", "2.5", 10});
  }

  // The writer's next refresh reaches the window, which merges it.
  void Streamed(const std::vector<ConnectionRow>& list) {
    std::vector<const ConnectionRow*> pointers;
    for (const ConnectionRow& rec : list)
      pointers.push_back(&rec);
    stream += writer.Refresh(pointers);
    rows.Feed(stream);
    stream.clear();
    Refreshed();
  }

  RemoteRows rows;
  StreamWriter writer;
  std::string stream;
};

TEST_F(RemoteFormTest, ShowsTheStreamedRowsInsteadOfThisMachinesAndMergesThemAsLocalOnes) {
  Created();
  EXPECT_TRUE(RowNames().empty());  // nothing has come yet; the local tables are not read
  Streamed({RemoteRow(80, 7, "nginx"), RemoteRow(22, 1, "sshd")});
  EXPECT_THAT(RowNames(), ElementsAre("nginx", "sshd"));
  // The first rows fill the list as at a local window's start: none is marked new.
  EXPECT_EQ(RowOf("nginx")->record.Mark, "");
  EXPECT_EQ(Form().Appearance().RowTintOf(RowOf("nginx")), RowTint::None);
  EXPECT_EQ(Form().Counters().connections, "2");
  Streamed({RemoteRow(80, 7, "nginx"), RemoteRow(5432, 3, "postgres")});
  // The new row is marked as a local refresh marks it; the one that went stays as a closed row.
  EXPECT_EQ(RowOf("postgres")->record.Mark, "add");
  EXPECT_TRUE(RowOf("sshd")->record.Closed);
  EXPECT_EQ(RowOf("nginx")->record.Mark, "");
}

TEST_F(RemoteFormTest, TheIpv6OptionLeavesOutTheHostsIpv6Rows) {
  Created();
  ConnectionRow v6 = RemoteRow(443, 8, "envoy");
  v6.Protocol = "TCPv6";
  v6.LocalIP = "::";
  Streamed({RemoteRow(80, 7, "nginx"), v6});
  EXPECT_THAT(RowNames(), ElementsAre("envoy", "nginx"));
  Click(OptionBox::ShowIpv6, false);
  RunPosted();
  Click(OptionBox::Highlight, false);  // the closed row goes at once
  EXPECT_THAT(RowNames(), ElementsAre("nginx"));
}

TEST_F(RemoteFormTest, NeitherAsksForThisMachinesRightsNorForConfirmationToClose) {
  Created();
  EXPECT_EQ(Count("ObtainFullView"), 0);
  EXPECT_TRUE(Form().MayClose());
  EXPECT_EQ(Form().Caption(), std::string(kMainCaption) + " - admin@web-3");
}

TEST_F(RemoteFormTest, CommandsOnThisMachineAreNotOfferedForRemoteRows) {
  Created();
  Streamed({RemoteRow(80, 7, "nginx")});
  FocusRowOf("nginx");
  const RowMenu& menu = Form().MenuOpener().Menu();
  EXPECT_TRUE(menu.detailsItem);
  EXPECT_TRUE(menu.CopyEnabled());
  EXPECT_FALSE(menu.endProcessItem);
  EXPECT_FALSE(menu.locateItem);
  EXPECT_FALSE(menu.propertiesItem);
  log.clear();
  Form().OnRowCommand(RowCommand::EndProcess);
  Form().OnEndProcessClicked();
  Form().OnRowCommand(RowCommand::Locate);
  Form().OnRowCommand(RowCommand::Properties);
  Form().OnViewKey(ViewKey::EndProcess);
  EXPECT_THAT(log, ::testing::IsEmpty());
}

TEST_F(RemoteFormTest, TheReportAndTheDetailsComeFromTheStreamedFieldsAlone) {
  systemIcons.indexes["/srv/bin/nginx"] = 3;  // a local file of that name is not looked at
  Created();
  Streamed({RemoteRow(80, 7, "nginx")});
  FocusRowOf("nginx");
  Form().OnRowCommand(RowCommand::Copy);
  EXPECT_THAT(services.clipboard, HasSubstr("/srv/bin/nginx"));
  EXPECT_EQ(Form().Appearance().CellImageIndex(RowOf("nginx"), Index(Column::Process)), -1);
  Form().OnRowCommand(RowCommand::Details);
  EXPECT_EQ(surface.procInfoDialogs, 1);
  EXPECT_TRUE(largeImages.added.empty());
  EXPECT_TRUE(smallImages.added.empty());
}

TEST_F(RemoteFormTest, TheLinkNoteNamesTheHost) {
  Created();
  Form().LinkChanged(LinkState::Lost, "");
  EXPECT_EQ(log.back(), "LinkNote 与 admin@web-3 的连接已断开 reconnect 1");
  Form().LinkChanged(LinkState::Streaming, "");
  EXPECT_EQ(log.back(), "LinkNote  reconnect 0");
}

struct AskCase {
  std::optional<std::string> typed;
  std::string logged;  // the last entry of the log after the click
};

TEST_F(RemoteFormTest, StartsFromThisMachinesSettingsAndLeavesTheirFileAlone) {
  const std::string settings = "[Set]\nShowLocal=0\nRefreshSeconds=5\n[Columns]\nWidths=PID:90\n";
  WriteFileBytes(IniBeside(), settings);
  Created();
  EXPECT_FALSE(Form().Options().Checked(OptionBox::ShowLocal));
  EXPECT_EQ(Form().Options().RefreshSeconds(), 5);
  // What the user changes holds in this window while it is open.
  Click(OptionBox::ShowLocal, true);
  Click(OptionBox::AlwaysTop, false);
  Form().HandleEvent([&] { Form().ChooseRefreshSeconds(30); });
  Form().HandleEvent([&] { Form().Columns().Resized(1, 120); });
  Form().OnClose();
  EXPECT_TRUE(Form().Options().Checked(OptionBox::ShowLocal));
  EXPECT_EQ(Form().Options().RefreshSeconds(), 30);
  EXPECT_THAT(surface.errors, ::testing::IsEmpty());
  EXPECT_EQ(ReadFileBytes(IniBeside()), settings);
}

TEST_F(FormTest, RemoteHostOpensAWindowOnlyForADestinationThatCannotBeMisread) {
  Created();
  // A refused destination is asked for again with what was typed and why; here the user gives up.
  const std::vector<AskCase> cases = {
      {std::nullopt, "AskRemoteDestination"},
      {"admin@web-3", "OpenRemoteWindow admin@web-3"},
      {"-oProxyCommand=touch /tmp/x",
       std::string("AskRemoteDestination -oProxyCommand=touch /tmp/x | ") + kDestinationOption},
      {"web 3", std::string("AskRemoteDestination web 3 | ") + kDestinationSpace},
  };
  for (const AskCase& c : cases) {
    surface.remoteDestination = c.typed;
    Form().HandleEvent([&] { Form().RemoteHostClick(); });
    EXPECT_EQ(log.back(), c.logged) << c.typed.value_or("(gave up)");
  }
}

TEST_F(FormTest, ARefusedDestinationKeepsItsTextUntilTheUserMendsIt) {
  Created();
  surface.remoteDestination = "";
  surface.laterDestinations = {"web 3", "admin@web-3"};
  Form().HandleEvent([&] { Form().RemoteHostClick(); });
  EXPECT_THAT(
      log, ::testing::ElementsAre("AskRemoteDestination",
                                  std::string("AskRemoteDestination  | ") + kDestinationEmpty,
                                  std::string("AskRemoteDestination web 3 | ") + kDestinationSpace,
                                  "OpenRemoteWindow admin@web-3"));
}

}  // namespace
}  // namespace halvane
