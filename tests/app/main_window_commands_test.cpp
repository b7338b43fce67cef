/*
 * Drives the main window's row commands through its controller: copy, locate, properties, details
 * and end process. They are reached from the row menu, the view keys, a double-click and the
 * end-process button. RowCommandsTest adds a UDP-only process, PID 900, to the standard fake
 * tables. OpenMenuOn prepares the menu the way a right click does, and Run delivers a command
 * inside HandleEvent, then RunPosted merges whatever the command posted. Results are read from the
 * shared log of front-end calls, the fake clipboard and the icon lists. SecondWayTest checks that
 * the double-click and the button follow the last menu preparation rather than the row focused
 * now.
 */
#include "app/app_urls.h"
#include "main_window_fixture.h"
#include "support/ui_language_scope.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// First and last line of every copied report, compared byte for byte.
constexpr const char* kSeparator =
    "\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80"
    "\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2"
    "\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95\xE2\x80\x95";

class RowCommandsTest : public FormTest {
 protected:
  // Runs before the window is created, so the UDP endpoint and its process identity are in the
  // first fill.
  RowCommandsTest() {
    // One program whose only endpoint is UDP, beside the standard rows.
    services.tables.rows.udp.push_back(fakes::Udp("0.0.0.0", 5353, 900));
    services.identity.AddProcess(900, "avahi-daemon", "/opt/avahi/avahi-daemon", "mDNS responder",
                                 "Avahi");
  }

  // The row focused and the row menu prepared for it, as a right click does.
  void OpenMenuOn(const std::string& processName) {
    ListRow* row = RowOf(processName);
    // ASSERT in a void helper only leaves the helper; the process name in the message shows which
    // row was missing.
    ASSERT_NE(row, nullptr) << processName;
    Form().ViewModel().SelectRow(row);
    Form().ViewModel().FocusRow(row);
    // ForRow decides which items are enabled and returns true when the menu opens; the keys, the
    // double-click and the end-process button follow this preparation later.
    ASSERT_TRUE(Form().MenuOpener().ForRow(row));
  }

  // The command, delivered as the front end does, then what it posted (a refresh's merge).
  void Run(RowCommand command) {
    // HandleEvent wraps the call as the front end's event dispatch; RunPosted then runs what the
    // command posted, such as the merge of a refresh.
    Form().HandleEvent([&] { Form().OnRowCommand(command); });
    RunPosted();
  }
  // The same delivery for controller handlers that take no command, passed as a pointer to member.
  void Run(void (MainWindowController::*handler)()) {
    Form().HandleEvent([&] { (Form().*handler)(); });
    RunPosted();
  }

  std::vector<std::string> Entries(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& entry : log) {
      // rfind with start position 0 matches only at the front, so this is a prefix test; entries
      // keep log order.
      if (entry.rfind(prefix, 0) == 0)
        found.push_back(entry);
    }
    return found;
  }

  // Each line gets CRLF, the last one included: {a, b} becomes "a\r\nb\r\n", as the clipboard text
  // ends.
  static std::string Report(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
      text += line + "\r\n";
    return text;
  }
};

// ---- Copy

TEST_F(RowCommandsTest, CopyPutsTheFourteenLineReportOfATcpRowOnTheClipboard) {
  Created();
  OpenMenuOn("firefox");
  log.clear();

  Run(RowCommand::Copy);

  // The clipboard write is the only front-end call logged.
  EXPECT_THAT(log, ElementsAre("Clipboard"));
  // Fourteen lines: a separator, twelve labelled fields and a separator. The home line uses
  // DefaultHomeUrl rather than the home page the window was given.
  EXPECT_EQ(services.clipboard, Report({kSeparator, "程序名称:firefox", "程序说明:Firefox",
                                        "路径:/usr/lib/firefox/firefox", "PID:1400", "网络协议:TCP",
                                        "本机地址:192.168.1.5", "本地端口:50000",
                                        "目标地址:93.184.216.34", "目标端口:443", "状态:已建立",
                                        "生成:Halvane", "主页:" + DefaultHomeUrl(), kSeparator}));
}

TEST_F(RowCommandsTest, CopyOfAUdpRowEndsItsTargetAndStateLinesAtTheLabels) {
  Created();
  OpenMenuOn("avahi-daemon");

  Run(RowCommand::Copy);

  // For UDP the target address, target port and state lines keep their labels with nothing after
  // them.
  const std::string expected =
      std::string(kSeparator) +
      "\r\n程序名称:avahi-daemon\r\n程序说明:mDNS responder\r\n路径:/opt/avahi/avahi-daemon\r\n"
      "PID:900\r\n网络协议:UDP\r\n本机地址:0.0.0.0\r\n本地端口:5353\r\n目标地址:\r\n"
      "目标端口:\r\n状态:\r\n生成:Halvane\r\n主页:" +
      DefaultHomeUrl() + "\r\n" + kSeparator + "\r\n";
  EXPECT_EQ(services.clipboard, expected);
}

TEST_F(RowCommandsTest, TheReportHasFourteenLinesEndingInCrLfAndAFixedHomeAddress) {
  Created();
  OpenMenuOn("System");  // a path-less row: copyItem stays enabled, every line is written

  Run(RowCommand::Copy);

  const std::string& text = services.clipboard;
  // Fourteen line feeds and fourteen carriage returns match one CRLF for each of the fourteen
  // lines.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 14);
  EXPECT_TRUE(text.ends_with(std::string(kSeparator) + "\r\n"));
  // A row without a path still writes its path line, empty after the label.
  EXPECT_THAT(text, HasSubstr("\r\n路径:\r\n"));
  // The address is the built-in one, not the home page the window was given.
  EXPECT_THAT(text, HasSubstr("\r\n主页:" + DefaultHomeUrl() + "\r\n"));
  EXPECT_EQ(text.find(kHomeUrl), std::string::npos);
}

// ---- No focused row

TEST_F(RowCommandsTest, WithoutAFocusedRowNoCommandDoesAnything) {
  Created();
  // No focused row, although creation left the items enabled; the file is made present so Locate
  // would otherwise act.
  Form().ViewModel().FocusRow(nullptr);
  services.regularFiles = {"/usr/lib/firefox/firefox"};
  for (RowCommand command : {RowCommand::Details, RowCommand::EndProcess, RowCommand::Copy,
                             RowCommand::Locate, RowCommand::Properties})
    Run(command);
  for (auto handler :
       {&MainWindowController::OnRowDoubleClicked, &MainWindowController::OnEndProcessClicked})
    Run(handler);
  // Nothing reaches the front end: no dialog, clipboard, file manager or termination.
  EXPECT_THAT(log, IsEmpty());
}

// ---- Locate and properties

TEST_F(RowCommandsTest, LocateShowsAnExistingProgramFileInTheFileManager) {
  Created();
  // regularFiles lists the paths that exist as regular files; Locate checks it when the command
  // runs.
  services.regularFiles = {"/usr/lib/firefox/firefox"};
  OpenMenuOn("firefox");
  log.clear();

  Run(RowCommand::Locate);

  EXPECT_THAT(log, ElementsAre("ShowInFileManager /usr/lib/firefox/firefox"));
}

TEST_F(RowCommandsTest, LocateOfAMissingFileOrADirectoryDoesNothing) {
  Created();
  services.regularFiles = {};  // deleted since the refresh, or a directory of that name
  OpenMenuOn("firefox");
  log.clear();

  Run(RowCommand::Locate);

  // The missing file is dropped silently, with no message logged.
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(RowCommandsTest, PropertiesShowTheProgramFileAsTheFilePathColumnHasIt) {
  Created();
  OpenMenuOn("postgres");
  log.clear();

  Run(RowCommand::Properties);

  EXPECT_THAT(log, ElementsAre("ShowFileProperties /usr/lib/postgresql/bin/postgres"));
}

// ---- Details

TEST_F(RowCommandsTest, DetailsFillTheDialogInOrderThenShowItAndFreeItOnClose) {
  // System icon index 42 for the program path, registered before creation so the details dialog
  // finds it.
  systemIcons.indexes["/usr/lib/firefox/firefox"] = 42;
  Created();
  OpenMenuOn("firefox");
  log.clear();

  Run(RowCommand::Details);

  // The dialog's fields are set in this fixed order, the texts keeping their spaces. The further
  // part joins caption=value pairs with "|", with empty values when no process details are known.
  // Then the dialog is shown modally, closes with action 2 and is freed.
  EXPECT_THAT(
      log, ElementsAre("DetailsDialog#1 created", "DetailsDialog ProgramName [firefox]",
                       "DetailsDialog ProgramDescription [Firefox  ]",
                       "DetailsDialog ProcessId [PID:1400]", "DetailsDialog CompanyName [Mozilla ]",
                       "DetailsDialog ProgramPath [/usr/lib/firefox/firefox]",
                       "DetailsDialog More [连接=TCP 192.168.1.5:50000 → 93.184.216.34:443 "
                       "已建立|用户=|命令行=|父进程=|启动时间=|服务/容器=]",
                       "DetailsDialog Icon 0 at 1,1", "DetailsDialog#1 ShowModal",
                       "DetailsDialog#1 closed, action 2", "DetailsDialog#1 freed"));
  // The icon came from the 32 x 32 list, copied out of the large system list.
  EXPECT_THAT(largeImages.added, ElementsAre(42));
  // Nothing goes to the 16 x 16 list, and the large list does not switch to the small system list.
  EXPECT_THAT(smallImages.added, IsEmpty());
  EXPECT_FALSE(Form().Appearance().LargeIcons().UsesSmallSystemList());
}

TEST_F(RowCommandsTest, DetailsOfAFileWithoutAnIconDrawNoImage) {
  Created();
  OpenMenuOn("postgres");
  log.clear();

  Run(RowCommand::Details);

  // -1 draws no image; no icon index is registered for this path.
  EXPECT_THAT(Entries("DetailsDialog Icon"), ElementsAre("DetailsDialog Icon -1 at 1,1"));
  // Without version data the company and description fields hold only their spaces.
  EXPECT_THAT(Entries("DetailsDialog CompanyName"), ElementsAre("DetailsDialog CompanyName [ ]"));
  EXPECT_THAT(Entries("DetailsDialog ProgramDescription"),
              ElementsAre("DetailsDialog ProgramDescription [  ]"));
}

TEST_F(RowCommandsTest, DetailsOfAKnownOwnerOpenAPartWithTheFurtherDetails) {
  ProcessDetails details;
  details.account = "alice";
  // The escape character is written in the command line so the test can check it is made visible
  // as the four characters \x1b.
  details.commandLine = "firefox -P \x1b[31mwork";
  details.parentPid = 1;
  details.parentKnown = true;
  details.started = LocalTime{2026, 12, 13, 5, 0, 1};
  details.service = "app-firefox-2841.scope";
  details.programDeleted = true;
  services.identity.details[1400] = details;
  // The two counts appear as the sent and received totals: 2048 bytes shows as 2.0 KB, and 1572864
  // = 1.5 × 1024 × 1024 bytes as 1.5 MB.
  services.tables.rows.tcp.back().bytes = TcpByteCounts{2048, 1572864};
  Created();
  OpenMenuOn("firefox");
  log.clear();

  Run(RowCommand::Details);

  // The texts show as the view shows them: control characters made visible. The process's
  // traffic totals follow.
  EXPECT_THAT(
      Entries("DetailsDialog More"),
      ElementsAre("DetailsDialog More [连接=TCP 192.168.1.5:50000 → 93.184.216.34:443 已建立|"
                  "用户=alice|命令行=firefox -P \\x1b[31mwork|父进程=(1)|"
                  "启动时间=2026-12-13 05:00:01|服务/容器=app-firefox-2841.scope|"
                  "文件路径=/usr/lib/firefox/firefox (已删除)|发送字节合计=2.0 KB|"
                  "接收字节合计=1.5 MB]"));
}

// Every caption of the further part is the interface language's, as the column headers are.
TEST_F(RowCommandsTest, TheFurtherDetailsOfAnEnglishWindowAreCaptionedInEnglish) {
  // Switches the interface language for as long as this object lives.
  const UiLanguageScope english(UiLanguage::English);
  ProcessDetails details;
  details.account = "alice";
  details.parentPid = 1;
  details.parentKnown = true;
  details.started = LocalTime{2026, 12, 13, 5, 0, 1};
  details.programDeleted = true;
  services.identity.details[1400] = details;
  Created();
  OpenMenuOn("firefox");
  log.clear();

  Run(RowCommand::Details);

  const std::vector<std::string> more = Entries("DetailsDialog More");
  ASSERT_EQ(more.size(), 1u);
  // None of the Chinese captions, the deleted marker or the state text is left.
  for (const char* chinese :
       {"连接", "用户", "命令行", "父进程", "启动时间", "服务", "文件路径", "已删除", "已建立"})
    EXPECT_EQ(more[0].find(chinese), std::string::npos) << more[0];
  // Tr gives the caption in the current language, so the account still appears under its
  // translated label.
  EXPECT_NE(more[0].find(std::string(Tr("用户")) + "=alice"), std::string::npos) << more[0];
}

// ---- Keys

TEST_F(RowCommandsTest, KeysRunTheCommandsTheMenuWouldOfferForTheFocusedRow) {
  Created();
  // Clears the log before each key, so Count and Entries see only that key's output.
  const auto key = [&](ViewKey k) {
    log.clear();
    Form().HandleEvent([&] { Form().OnViewKey(k); });
    RunPosted();
  };
  OpenMenuOn("firefox");
  key(ViewKey::CopyReport);
  EXPECT_EQ(Count("Clipboard"), 1);
  key(ViewKey::Details);
  EXPECT_EQ(Count("DetailsDialog#1 ShowModal"), 1);
  // The key asks first, "否" the default; the button and the menu item do not.
  surface.answerYes = false;
  key(ViewKey::EndProcess);
  EXPECT_THAT(Entries("Ask"), ElementsAre("Ask 确定要结束进程“firefox”吗? icon=1 defaultNo=1"));
  EXPECT_THAT(Entries("Terminate"), IsEmpty());
  surface.answerYes = true;
  key(ViewKey::EndProcess);
  // Terminate logs the PID and the program path.
  EXPECT_THAT(Entries("Terminate"), ElementsAre("Terminate 1400 /usr/lib/firefox/firefox"));
  log.clear();
  // The end-process button ends without a question.
  Form().HandleEvent([&] { Form().OnEndProcessClicked(); });
  EXPECT_THAT(Entries("Ask"), IsEmpty());
  key(ViewKey::Refresh);
  // The Refresh key reads the tables once.
  EXPECT_EQ(Count("tcp table"), 1);

  // A row without a program: the menu offers no details and no ending, only the report.
  OpenMenuOn("System");
  key(ViewKey::EndProcess);
  key(ViewKey::Details);
  EXPECT_THAT(Entries("Terminate"), IsEmpty());
  EXPECT_THAT(Entries("DetailsDialog"), IsEmpty());
  key(ViewKey::CopyReport);
  EXPECT_EQ(Count("Clipboard"), 1);
}

TEST_F(RowCommandsTest, TwoRequestsMakeTwoDialogsOneAfterTheOther) {
  Created();
  OpenMenuOn("sshd");
  log.clear();

  Run(RowCommand::Details);
  // Each request creates, shows and frees its own dialog before the next begins, and the numbering
  // goes on to #2.
  Run(RowCommand::Details);

  EXPECT_THAT(Entries("DetailsDialog#"),
              ElementsAre("DetailsDialog#1 created", "DetailsDialog#1 ShowModal",
                          "DetailsDialog#1 closed, action 2", "DetailsDialog#1 freed",
                          "DetailsDialog#2 created", "DetailsDialog#2 ShowModal",
                          "DetailsDialog#2 closed, action 2", "DetailsDialog#2 freed"));
}

TEST_F(RowCommandsTest, ARefreshWhileTheDialogIsOpenLeavesItsTextsAlone) {
  // Without highlighting, the connection's row is removed at the refresh instead of staying as
  // closed.
  WithoutHighlight();
  Created();
  OpenMenuOn("firefox");
  std::vector<std::string> shown;
  // The hook runs while the dialog is modal, standing in for events that arrive during its message
  // loop.
  surface.whileDetailsOpen = [&](DetailsDialogController& dialog) {
    services.tables.rows.tcp.pop_back();  // the firefox connection goes, and its row with it
    Form().OnRefreshTimer();
    RunPosted();  // the dialog's message loop merges the tick's read
    shown = {dialog.ProgramName(), dialog.ProgramDescription(), dialog.ProcessId(),
             dialog.CompanyName(), dialog.ProgramPath()};
    // Closes the dialog so the modal call returns.
    dialog.OnOkClicked();
  };

  Run(RowCommand::Details);

  EXPECT_EQ(RowOf("firefox"), nullptr);
  // The texts read back are the ones filled in before the refresh, although the row is gone.
  EXPECT_THAT(shown, ElementsAre("firefox", "Firefox  ", "PID:1400", "Mozilla ",
                                 "/usr/lib/firefox/firefox"));
  EXPECT_EQ(Count("DetailsDialog#1 freed"), 1);
}

TEST_F(RowCommandsTest, TheLocateLinkShowsTheFileWithoutLookingForIt) {
  Created();
  OpenMenuOn("firefox");
  services.regularFiles = {};  // deleted meanwhile
  surface.whileDetailsOpen = [&](DetailsDialogController& dialog) {
    // The link shows the path the dialog was given, even though the file no longer exists, unlike
    // the Locate command, which checks regularFiles first.
    dialog.HandleEvent([&] { dialog.OnLocateClicked(); });
  };
  log.clear();

  Run(RowCommand::Details);

  EXPECT_THAT(Entries("ShowInFileManager"),
              ElementsAre("ShowInFileManager /usr/lib/firefox/firefox"));
}

TEST_F(RowCommandsTest, DetailsOfARowWithoutAProgramFileShowNothing) {
  Created();
  OpenMenuOn("sshd");  // the menu is left enabled...
  ListRow* system = RowOf("System");
  Form().ViewModel().FocusRow(system);  // ...and the path-less row focused
  log.clear();

  Run(&MainWindowController::OnRowDoubleClicked);
  Run(RowCommand::Details);

  // Both the double-click and the Details command look at the focused row itself, so nothing is
  // logged despite the enabled menu.
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(RowCommandsTest, AFrontEndWithoutTheDialogShowsNoDetails) {
  // A front end with no details dialog: the Details command does nothing and raises no error.
  surface.hasDetailsDialog = false;
  Created();
  OpenMenuOn("sshd");
  log.clear();

  Run(RowCommand::Details);

  EXPECT_THAT(log, IsEmpty());
  EXPECT_THAT(surface.errors, IsEmpty());
}

// ---- The second ways in follow the last menu preparation

struct SecondWayCase {
  const char* name;
  // The process whose row the menu was prepared on.
  const char* menuPreparedOn;
  // The process whose row is focused when the double-click or button arrives, without a new
  // preparation.
  const char* focusedNow;
  // Whether the double-click or button is expected to act.
  bool runs;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const SecondWayCase& c, std::ostream* out) {
  *out << c.name;
}

class SecondWayTest : public RowCommandsTest, public ::testing::WithParamInterface<SecondWayCase> {
 protected:
  void Prepare() {
    Created();
    OpenMenuOn(GetParam().menuPreparedOn);
    Form().ViewModel().FocusRow(RowOf(GetParam().focusedNow));
    log.clear();
  }
};

TEST_P(SecondWayTest, DoubleClickShowsDetailsOnlyWhileDetailsIsEnabled) {
  Prepare();
  Run(&MainWindowController::OnRowDoubleClicked);
  EXPECT_EQ(Count("DetailsDialog#1 ShowModal"), GetParam().runs ? 1 : 0);
  if (!GetParam().runs) {
    // When the action is off, nothing at all reaches the front end.
    EXPECT_THAT(log, IsEmpty());
  }
}

TEST_P(SecondWayTest, EndProcessButtonEndsOnlyWhileNEndProcIsEnabled) {
  Prepare();
  Run(&MainWindowController::OnEndProcessClicked);
  EXPECT_EQ(Entries("Terminate").size(), GetParam().runs ? 1u : 0u);
  if (!GetParam().runs) {
    EXPECT_THAT(log, IsEmpty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SecondWayTest,
    ::testing::Values(SecondWayCase{"MenuOpenedOnTheFocusedRow", "firefox", "firefox", true},
                      SecondWayCase{"MenuOpenedOnARowWithAPath", "firefox", "postgres", true},
                      SecondWayCase{"MenuOpenedOnAPathlessRowThenAnotherRowFocused", "System",
                                    "firefox", false},
                      SecondWayCase{"MenuOpenedOnAPathlessRow", "System", "System", false}),
    [](const ::testing::TestParamInfo<SecondWayCase>& param) {
      // Each instance is named after its case.
      return std::string(param.param.name);
    });

TEST_F(RowCommandsTest, TheItemsAreEnabledWhenTheWindowIsCreated) {
  Created();
  // No menu has been prepared, so the items are as creation left them, enabled, and the button
  // ends the PID 1300 row.
  Form().ViewModel().FocusRow(RowOf("postgres"));
  log.clear();

  Run(&MainWindowController::OnEndProcessClicked);

  EXPECT_THAT(Entries("Terminate"), ElementsAre("Terminate 1300 /usr/lib/postgresql/bin/postgres"));
}

TEST_F(RowCommandsTest, AMenuOpenedOnARowWithAPathEnablesTheSecondWaysAgain) {
  Created();
  OpenMenuOn("System");
  // A preparation on a path-less row turns the second ways off; the next one on a row with a path
  // turns them on again.
  OpenMenuOn("firefox");
  log.clear();

  Run(&MainWindowController::OnEndProcessClicked);

  EXPECT_THAT(Entries("Terminate"), ElementsAre("Terminate 1400 /usr/lib/firefox/firefox"));
}

}  // namespace
}  // namespace halvane
