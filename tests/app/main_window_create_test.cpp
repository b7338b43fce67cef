/*
 * Tests the main window controller's OnCreate. It applies the saved settings from the INI file
 * beside the program, then fills the list from the fake TCP and UDP tables and sets the counters,
 * texts, icon sizes and column states. Each test starts from FormTest's standard rows and checks
 * the shared log of front-end calls and the files on disk. Parameterised cases cover the system
 * directory, upper-cased in ASCII letters only, and the program directory, kept with its trailing
 * separator. A failing step ends creation at that point, reports to the error box and leaves the
 * window usable.
 */
#include "connlist/pathless_texts.h"
#include "main_window_fixture.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;

using CreateTest = FormTest;

TEST_F(CreateTest, WithoutSettingsFileFillsTheListAndWritesNothing) {
  Form().OnCreate();

  // With no settings only the fill is logged: two table reads, counts of 4 connections and 3
  // programs, and one view change.
  EXPECT_THAT(log,
              ElementsAre("tcp table", "udp table", "NetCount 4", "AppCount 3", "ViewChanged"));
  EXPECT_THAT(RowNames(), ElementsAre("firefox", "postgres", "sshd", "System"));
  EXPECT_EQ(Form().Counters().connections, "4");
  EXPECT_EQ(Form().Counters().programs, "3");
  EXPECT_FALSE(Form().Creating());
  // Neither INI location is written, and no files are left in the program directory.
  EXPECT_FALSE(fs::exists(IniBeside()));
  EXPECT_FALSE(fs::exists(IniInConfig()));
  EXPECT_EQ(fs::directory_iterator(BinDir()), fs::directory_iterator());  // no leftovers
}

TEST_F(CreateTest, AppliesEverySettingInOrderBeforeTheFill) {
  WriteFileBytes(IniBeside(), "[Set]\nShowLocal=0\nAutoRefresh=1\nAlwaysTop=0\nShowInfo=1\n");

  Form().OnCreate();

  // One ShowChecked per box as box number and state. AutoRefresh=1 also starts a 10000 ms timer,
  // and ShowInfo=1 shows columns 10 to 12. The fill comes last and counts 3 connections, because
  // ShowLocal=0 hides one.
  EXPECT_THAT(
      log, ElementsAre("ShowChecked 1 0", "ShowChecked 2 1", "StartTimer 10000", "ShowChecked 3 0",
                       "Topmost 0", "ShowChecked 4 1", "ColumnVisible 10 1", "ColumnVisible 11 1",
                       "ColumnVisible 12 1", "tcp table", "udp table", "NetCount 3", "AppCount 3",
                       "ViewChanged"));
  // Reading the settings writes nothing back.
  EXPECT_EQ(ReadFileBytes(IniBeside()),
            "[Set]\nShowLocal=0\nAutoRefresh=1\nAlwaysTop=0\nShowInfo=1\n");
}

TEST_F(CreateTest, ShowLocalOffDoesNotRefreshWhileCreatingAndTheFillLeavesOutLoopback) {
  WriteFileBytes(IniBeside(), "[Set]\nShowLocal=0\n");

  Form().OnCreate();

  // The box is applied before the tables are read, so the fill already leaves out loopback.
  EXPECT_LT(IndexOf("ShowChecked 1 0"), IndexOf("tcp table"));
  EXPECT_EQ(Count("tcp table"), 1);  // only the fill read the tables
  // The refresh button is not disabled during creation, so the box caused no refresh of its own.
  EXPECT_EQ(Count("RefreshEnabled 0"), 0);
  EXPECT_THAT(RowNames(), ElementsAre("firefox", "sshd", "System"));
  EXPECT_EQ(Form().Counters().programs, "3");  // the hidden loopback program still counts
  EXPECT_EQ(ReadFileBytes(IniBeside()), "[Set]\nShowLocal=0\n");

  // Once created, the same box refreshes at once, and the refresh follows its new state.
  log.clear();
  // After creation the click refreshes, and RunPosted merges the read.
  Click(OptionBox::ShowLocal, true);
  RunPosted();
  EXPECT_EQ(Count("tcp table"), 1);
  EXPECT_THAT(RowNames(), ElementsAre("firefox", "postgres", "sshd", "System"));
  // RowAt(1), the loopback row shown again, is marked "add" as a new row.
  EXPECT_EQ(Form().ViewModel().RowAt(1)->record.Mark, "add");
  // The click saves the new state to the same file.
  EXPECT_EQ(ReadFileBytes(IniBeside()), "[Set]\nShowLocal=1\n");
}

TEST_F(CreateTest, RaisesTheDebugPrivilegeBeforeTheFirstSnapshot) {
  Form().OnCreate();
  const auto& calls = services.identity.log;
  const auto privilege = std::find(calls.begin(), calls.end(), "debug privilege");
  const auto snapshot = std::find(calls.begin(), calls.end(), "snapshot");
  ASSERT_NE(privilege, calls.end());
  EXPECT_LT(privilege, snapshot);
  // The privilege is raised once, before the first process snapshot.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "debug privilege"), 1);
}

TEST_F(CreateTest, SetsTheFieldsAndTexts) {
  Form().OnCreate();

  EXPECT_EQ(Form().Texts().homeUrl, kHomeUrl);
  EXPECT_EQ(Form().Texts().updateUrl, kUpdateUrl);
  EXPECT_EQ(Form().Texts().exeDir, ExeDir());
  // The fake's default system directory, upper-cased.
  EXPECT_EQ(Form().Texts().systemDirUpper, "/USR/LIB/X86_64-LINUX-GNU");
  EXPECT_EQ(Form().Options().FilePath(), IniBeside().string());
  EXPECT_EQ(Form().Texts().msgSystemProcess, "系统进程，不能结束。");
  EXPECT_EQ(Form().Texts().textNotEnabled, "未启用");
  EXPECT_EQ(Form().Texts().msgConfirmExit, "您确认要退出网络连接查看器?");
  EXPECT_EQ(Form().Texts().msgCannotEnd, "无法结束进程!");
  EXPECT_EQ(Form().Texts().descSystem, kDescSystemText);
  EXPECT_EQ(Form().Texts().descIdle, kDescIdleText);
  EXPECT_EQ(Form().Texts().msgConfirmEndSystem,
            "这是系统进程，结束该进程可能引起系统无法运行，仍要结束?");
  // The large list is 32 x 32 and the small list 16 x 16.
  EXPECT_EQ(Form().Appearance().LargeIcons().Width(), 32);
  EXPECT_EQ(Form().Appearance().LargeIcons().Height(), 32);
  EXPECT_EQ(Form().Appearance().SmallIcons().Width(), 16);
  EXPECT_EQ(Form().Appearance().SmallIcons().Height(), 16);
  // The path-less process rows carry the descriptions just set.
  EXPECT_EQ(Form().ViewModel().RowAt(3)->record.Process->Description, kDescSystemText);
}

TEST_F(CreateTest, StartsWithTheLayoutStates) {
  Form().OnCreate();

  EXPECT_TRUE(Form().Options().Checked(OptionBox::ShowLocal));
  EXPECT_FALSE(Form().Options().Checked(OptionBox::AutoRefresh));
  EXPECT_TRUE(Form().Options().Checked(OptionBox::AlwaysTop));
  EXPECT_FALSE(Form().Options().Checked(OptionBox::ShowInfo));
  EXPECT_TRUE(Form().Topmost());
  EXPECT_FALSE(Form().Refresh().TimerRunning());
  EXPECT_TRUE(Form().Refresh().ButtonEnabled());
  // Every column starts with the visibility its ColumnInfo gives.
  for (const ColumnInfo& column : ViewColumns()) {
    EXPECT_EQ(Form().Columns().Visible(column.index), column.visibleAtStart) << column.index;
  }
}

struct SystemDirectoryCase {
  std::string reported;
  std::string upper;
};

class SystemDirectoryTest : public FormTest,
                            public ::testing::WithParamInterface<SystemDirectoryCase> {};

TEST_P(SystemDirectoryTest, UpperCasesOnlyAsciiLetters) {
  services.systemDirectory = GetParam().reported;
  Form().OnCreate();
  EXPECT_EQ(Form().Texts().systemDirUpper, GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(
    Directories, SystemDirectoryTest,
    ::testing::Values(SystemDirectoryCase{"C:\\Windows\\system32", "C:\\WINDOWS\\SYSTEM32"},
                      SystemDirectoryCase{"/usr/lib/x86_64-linux-gnu", "/USR/LIB/X86_64-LINUX-GNU"},
                      SystemDirectoryCase{"/opt/系统/bin", "/OPT/系统/BIN"},
                      SystemDirectoryCase{std::string("/usr/lib\0/junk", 14), "/USR/LIB"},
                      SystemDirectoryCase{"", ""}));

struct ProgramPathCase {
  std::string programFile;
  std::string exeDir;
};

class ProgramDirectoryTest : public FormTest,
                             public ::testing::WithParamInterface<ProgramPathCase> {};

TEST_P(ProgramDirectoryTest, KeepsTheTrailingSeparator) {
  services.programFilePath = GetParam().programFile;
  Form().OnCreate();
  EXPECT_EQ(Form().Texts().exeDir, GetParam().exeDir);
}

// The directory is the path up to and including the last '/', or empty when the path has none.
INSTANTIATE_TEST_SUITE_P(Paths, ProgramDirectoryTest,
                         ::testing::Values(ProgramPathCase{"/usr/bin/halvane", "/usr/bin/"},
                                           ProgramPathCase{"/halvane", "/"},
                                           ProgramPathCase{"halvane", ""},
                                           ProgramPathCase{"", ""}));

TEST_F(CreateTest, ErrorInAStepGoesToTheErrorBoxAndSkipsTheRest) {
  // Makes the table read fail during creation.
  services.tables.failure = "the tables cannot be read";

  Form().OnCreate();

  EXPECT_THAT(surface.errors, ElementsAre("the tables cannot be read"));
  // No rows, no view change, and the connections counter reads "0".
  EXPECT_EQ(Form().ViewModel().RowCount(), 0u);
  EXPECT_EQ(Count("ViewChanged"), 0);
  EXPECT_EQ(Form().Counters().connections, "0");
  // Steps before the failing one are done, and the window still works afterwards.
  EXPECT_EQ(Form().Texts().textNotEnabled, "未启用");
  EXPECT_FALSE(Form().Creating());
  services.tables.failure.clear();
  // With the failure cleared, an ordinary refresh fills all 4 rows.
  Refreshed();
  EXPECT_EQ(Form().ViewModel().RowCount(), 4u);
}

}  // namespace
}  // namespace halvane
