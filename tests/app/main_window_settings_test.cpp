/*
 * Checks how the main window reads, applies and writes its options file through the FormTest
 * fixture. The load cases write a file beside the program and run OnCreate. They then compare the
 * four option boxes, their effects, the handler log lines and the file's bytes afterwards. The
 * click cases check that each click rewrites only its own key. Further tests cover the saved
 * window place, the choice between the program's directory and the config directory, and clicks or
 * creation while every write is refused. A test writes any file it needs before the form is
 * created, because the settings are read during creation.
 */
#include <array>
#include <optional>

#include "app/ini_file.h"
#include "app/settings_file.h"
#include "main_window_fixture.h"
#include "view/column_table.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Box states in tag order: ShowLocal, AutoRefresh, AlwaysTop, ShowInfo.
using BoxStates = std::array<bool, 4>;
// The box states before any file is read. A stored value equal to its entry here runs no handler
// and so writes nothing.
constexpr BoxStates kLayout = {true, false, true, false};

// One load scenario; its name also becomes the generated test's suffix through the name lambda of
// the instantiation.
struct LoadCase {
  const char* name;
  std::optional<std::string> before;  // the file beside the program; none: no file
  BoxStates checked;                  // after creation
  std::optional<std::string> after;   // the file after creation
};

class LoadSettingsTest : public FormTest, public ::testing::WithParamInterface<LoadCase> {};

// The cases show how a stored value is read: a whole signed 32-bit integer, decimal or with a 0x,
// 0X or $ hex prefix, with an optional sign or leading blank. Any nonzero value checks the box.
// ShowInfo=-2147483648 is read; 2147483648, 4294967296, yes, an empty value and a bare 0x are
// ignored, leaving the layout state.
TEST_P(LoadSettingsTest, AppliesWhatDiffersFromTheLayout) {
  const LoadCase& c = GetParam();
  // Without before text no file exists, so creation runs with the layout states alone.
  if (c.before)
    WriteFileBytes(IniBeside(), *c.before);

  Form().OnCreate();

  // Creation must report no error whatever the file holds, unreadable values included.
  EXPECT_THAT(surface.errors, IsEmpty());
  const BoxStates checked = {Form().Options().Checked(OptionBox::ShowLocal),
                             Form().Options().Checked(OptionBox::AutoRefresh),
                             Form().Options().Checked(OptionBox::AlwaysTop),
                             Form().Options().Checked(OptionBox::ShowInfo)};
  EXPECT_EQ(checked, c.checked);
  // The effects follow the boxes.
  EXPECT_EQ(Form().ViewModel().RowCount(), c.checked[0] ? 4u : 3u);
  EXPECT_EQ(Form().Refresh().TimerRunning(), c.checked[1]);
  EXPECT_EQ(Form().Topmost(), c.checked[2]);
  EXPECT_EQ(Form().Columns().Visible(Index(Column::FilePath)), c.checked[3]);
  // Creation reads the table exactly once, even when a stored ShowLocal=0 changes the box before
  // the fill.
  EXPECT_EQ(Count("tcp table"), 1);
  // Only a box that changed ran its handler, so only its key can have been written.
  for (std::size_t i = 0; i < 4; ++i) {
    // For ShowInfo=2 the expected line is ShowChecked 4 1: the number is the box's 1-based
    // position in BoxStates and the value its new state.
    const std::string shown =
        "ShowChecked " + std::to_string(i + 1) + " " + (c.checked[i] ? "1" : "0");
    // A box that kept its layout state must have left no such line; the streamed text names the
    // line when the check fails.
    EXPECT_EQ(Count(shown), c.checked[i] != kLayout[i] ? 1 : 0) << shown;
  }
  // A changed box rewrites only the value text of its key, keeping the key's case, the blanks and
  // the line ends. So showinfo = 2 becomes showinfo = 1, and 0x0 or $0 become 0. A missing file
  // stays missing and an empty one stays empty.
  EXPECT_EQ(ReadFileBytes(IniBeside()), c.after);
}

// KeysOutsideTheSection shows that only keys under a section named Set count, with section and key
// names matched ignoring case. Keys before any section or under Other are skipped, and an empty
// Set section leaves the layout.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadSettingsTest,
    ::testing::Values(
        LoadCase{"MissingFile", std::nullopt, kLayout, std::nullopt},
        LoadCase{"EmptyFile", "", kLayout, ""},
        LoadCase{"ShowLocalZero",
                 "[Set]\nShowLocal=0\n",
                 {false, false, true, false},
                 "[Set]\nShowLocal=0\n"},
        LoadCase{"AutoRefreshOne",
                 "[Set]\nAutoRefresh=1\n",
                 {true, true, true, false},
                 "[Set]\nAutoRefresh=1\n"},
        LoadCase{"AlwaysTopZero",
                 "[Set]\nAlwaysTop=0\n",
                 {true, false, false, false},
                 "[Set]\nAlwaysTop=0\n"},
        LoadCase{
            "ShowInfoOne", "[Set]\nShowInfo=1\n", {true, false, true, true}, "[Set]\nShowInfo=1\n"},
        LoadCase{"AlwaysTopYes", "[Set]\nAlwaysTop=yes\n", kLayout, "[Set]\nAlwaysTop=yes\n"},
        LoadCase{"AlwaysTopEmpty", "[Set]\nAlwaysTop=\n", kLayout, "[Set]\nAlwaysTop=\n"},
        LoadCase{"AlwaysTopTooLarge", "[Set]\nAlwaysTop=4294967296\n", kLayout,
                 "[Set]\nAlwaysTop=4294967296\n"},
        LoadCase{"ShowInfoTooLarge", "[Set]\nShowInfo=2147483648\n", kLayout,
                 "[Set]\nShowInfo=2147483648\n"},
        LoadCase{"AlwaysTopHexZero",
                 "[Set]\nAlwaysTop=0x0\n",
                 {true, false, false, false},
                 "[Set]\nAlwaysTop=0\n"},
        LoadCase{"AlwaysTopDollarZero",
                 "[Set]\nAlwaysTop=$0\n",
                 {true, false, false, false},
                 "[Set]\nAlwaysTop=0\n"},
        LoadCase{"ShowInfoMinusOne",
                 "[Set]\nShowInfo=-1\n",
                 {true, false, true, true},
                 "[Set]\nShowInfo=1\n"},
        LoadCase{
            "ShowInfoTwo", "[Set]\nShowInfo=2\n", {true, false, true, true}, "[Set]\nShowInfo=1\n"},
        LoadCase{"ShowInfoMostNegative",
                 "[Set]\nShowInfo=-2147483648\n",
                 {true, false, true, true},
                 "[Set]\nShowInfo=1\n"},
        LoadCase{"ShowInfoBlankOne",
                 "[Set]\nShowInfo= 1\n",
                 {true, false, true, true},
                 "[Set]\nShowInfo= 1\n"},
        LoadCase{"ShowInfoPlusOne",
                 "[Set]\nShowInfo=+1\n",
                 {true, false, true, true},
                 "[Set]\nShowInfo=1\n"},
        LoadCase{"ShowInfoHexOne",
                 "[Set]\nShowInfo=0X1f\n",
                 {true, false, true, true},
                 "[Set]\nShowInfo=1\n"},
        LoadCase{"ShowInfoHexPrefixOnly", "[Set]\nShowInfo=0x\n", kLayout, "[Set]\nShowInfo=0x\n"},
        LoadCase{"AlwaysTopHexPrefixOnly", "[Set]\nAlwaysTop=0x\n", kLayout,
                 "[Set]\nAlwaysTop=0x\n"},
        // Values equal to the layout state run no handler: their odd forms stay as they are.
        LoadCase{"EqualToLayoutNotWritten",
                 "[Set]\nShowLocal=0x1\nAutoRefresh=$0\nAlwaysTop=+1\nShowInfo=-0\n", kLayout,
                 "[Set]\nShowLocal=0x1\nAutoRefresh=$0\nAlwaysTop=+1\nShowInfo=-0\n"},
        LoadCase{"NamesIgnoreCase",
                 "[sET]\r\nshowinfo = 2 \r\n",
                 {true, false, true, true},
                 "[sET]\r\nshowinfo = 1 \r\n"},
        LoadCase{"KeyOrderKept",
                 "[Set]\nShowInfo=2\nAlwaysTop=0x0\nShowLocal=0\n",
                 {false, false, false, true},
                 "[Set]\nShowInfo=1\nAlwaysTop=0\nShowLocal=0\n"},
        LoadCase{"OtherLinesKept",
                 "; Halvane\r\n[Other]\r\nShowLocal=0\r\n\r\n[Set]\r\n  AlwaysTop = $0  \r\n"
                 "foo = bar \r\n\r\n[Tail]\r\nx=1",
                 {true, false, false, false},
                 "; Halvane\r\n[Other]\r\nShowLocal=0\r\n\r\n[Set]\r\n  AlwaysTop = 0  \r\n"
                 "foo = bar \r\n\r\n[Tail]\r\nx=1"},
        LoadCase{"KeysOutsideTheSection", "ShowInfo=1\n[Other]\nAlwaysTop=0\n[Set]\n", kLayout,
                 "ShowInfo=1\n[Other]\nAlwaysTop=0\n[Set]\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// One click scenario: the optional starting file, the clicks in their order, and the text expected
// afterwards.
struct ClickCase {
  const char* name;
  std::optional<std::string> before;
  std::vector<std::pair<OptionBox, bool>> clicks;
  // Compared byte for byte when a file existed, otherwise through NewFileText, because the first
  // click creates the file.
  std::string after;
};

class SaveSettingTest : public FormTest, public ::testing::WithParamInterface<ClickCase> {};

// After Created, each Click saves its one key, so the final text shows where new keys and sections
// land and that other lines stay.
TEST_P(SaveSettingTest, EachClickWritesOnlyItsKey) {
  const ClickCase& c = GetParam();
  if (c.before)
    WriteFileBytes(IniBeside(), *c.before);
  Created();

  for (const auto& [box, checked] : c.clicks)
    Click(box, checked);

  EXPECT_THAT(surface.errors, IsEmpty());
  EXPECT_EQ(ReadFileBytes(IniBeside()), c.before ? c.after : NewFileText(c.after));
}

// In KeysKeepTheOrderOfTheirFirstWriting, ShowInfo is appended first and AutoRefresh and ShowLocal
// follow it. The second ShowInfo click rewrites its line in place to 0 instead of moving it, and
// AlwaysTop comes last. A new key goes after the last key line of its section, before any blank
// line, using the file's line ends. A missing section is added at the end of the file, and a last
// line without a newline gets one first.
INSTANTIATE_TEST_SUITE_P(
    Clicks, SaveSettingTest,
    ::testing::Values(ClickCase{"FirstClickCreatesTheFile",
                                std::nullopt,
                                {{OptionBox::ShowInfo, true}},
                                "[Set]\nShowInfo=1\n"},
                      ClickCase{"KeysKeepTheOrderOfTheirFirstWriting",
                                std::nullopt,
                                {{OptionBox::ShowInfo, true},
                                 {OptionBox::AutoRefresh, true},
                                 {OptionBox::ShowLocal, false},
                                 {OptionBox::ShowInfo, false},
                                 {OptionBox::AlwaysTop, false}},
                                "[Set]\nShowInfo=0\nAutoRefresh=1\nShowLocal=0\nAlwaysTop=0\n"},
                      ClickCase{"NewKeyAfterLastLineWithoutNewline",
                                "[Set]\nfoo=bar",
                                {{OptionBox::ShowInfo, true}},
                                "[Set]\nfoo=bar\nShowInfo=1\n"},
                      ClickCase{"NewKeyAtEndOfItsSection",
                                "[Set]\r\nShowLocal=1\r\n\r\n[Next]\r\nB=2\r\n",
                                {{OptionBox::AutoRefresh, true}},
                                "[Set]\r\nShowLocal=1\r\nAutoRefresh=1\r\n\r\n[Next]\r\nB=2\r\n"},
                      ClickCase{"NewSectionAtEndOfFile",
                                "[Other]\nx=1\n",
                                {{OptionBox::AlwaysTop, false}},
                                "[Other]\nx=1\n[Set]\nAlwaysTop=0\n"},
                      ClickCase{"PresentKeyRewrittenInPlace",
                                "[Set]\nShowLocal=1\nAlwaysTop=yes\nShowInfo=0\n",
                                {{OptionBox::AlwaysTop, false}},
                                "[Set]\nShowLocal=1\nAlwaysTop=0\nShowInfo=0\n"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// ---- The window's place

using WindowPlaceSettingTest = FormTest;

// OnClose writes the five place keys, and the next creation reads them back into surface.place.
TEST_F(WindowPlaceSettingTest, ThePlaceIsKeptAsTheWindowClosesAndComesBackAtTheNextStart) {
  Created();
  EXPECT_FALSE(surface.place);  // no place kept: the layout's size, centred
  // A negative left edge is stored and restored as it is; the maximized flag is written as 1.
  surface.place = WindowPlace{{-20, 40, 900, 600}, true};
  Form().OnClose();
  EXPECT_EQ(ReadFileBytes(IniBeside()),
            NewFileText("[Set]\nWindowLeft=-20\nWindowTop=40\nWindowWidth=900\n"
                        "WindowHeight=600\nWindowMaximized=1\n"));
  // Cleared so that a place seen after the next creation can only have come from the file.
  surface.place.reset();
  // DestroyForm followed by Created stands for the next start of the program.
  DestroyForm();
  Created();
  ASSERT_TRUE(surface.place);
  EXPECT_EQ(*surface.place, (WindowPlace{{-20, 40, 900, 600}, true}));
}

// Each stored place must be dropped whole: a zero width, a non-numeric top, a missing height, a
// width too large to accept, or a left edge beyond the 32-bit range.
TEST_F(WindowPlaceSettingTest, APlaceWithGarbageOrNoSizeIsNotRestored) {
  for (const char* stored :
       {"[Set]\nWindowLeft=1\nWindowTop=2\nWindowWidth=0\nWindowHeight=400\n",
        "[Set]\nWindowLeft=1\nWindowTop=x\nWindowWidth=700\nWindowHeight=400\n",
        "[Set]\nWindowLeft=1\nWindowTop=2\nWindowWidth=700\n",
        "[Set]\nWindowLeft=1\nWindowTop=2\nWindowWidth=99999999\nWindowHeight=400\n",
        "[Set]\nWindowLeft=-99999999999\nWindowTop=2\nWindowWidth=700\nWindowHeight=400\n"}) {
    WriteFileBytes(IniBeside(), stored);
    // Reset before each creation so a place left by the previous round cannot pass the check.
    surface.place.reset();
    Created();
    EXPECT_FALSE(surface.place) << stored;
    // Destroyed so that the next stored text is read by a fresh creation.
    DestroyForm();
  }
}

// ---- Where the file lives

using SettingsLocationTest = FormTest;

// With a writable program directory the path beside the program is chosen, and nothing is made
// under Root()/config.
TEST_F(SettingsLocationTest, WritableProgramDirectoryKeepsTheFileBesideTheProgram) {
  Created();
  EXPECT_EQ(Form().Options().FilePath(), IniBeside().string());
  Click(OptionBox::AutoRefresh, true);
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nAutoRefresh=1\n"));
  EXPECT_FALSE(fs::exists(Root() / "config"));
}

TEST_F(SettingsLocationTest, ReadOnlyProgramDirectoryFallsBackToTheConfigDirectory) {
  // Removing write permission from the program's directory makes the form choose the config
  // directory and read its file there.
  fs::permissions(BinDir(), fs::perms::owner_read | fs::perms::owner_exec);
  // Permission bits do not stop an account that writes regardless, so the same files service
  // checks, and the test skips when it can still create files.
  if (services.files.CanCreateIn(BinDir().string())) {
    GTEST_SKIP() << "this account writes into read-only directories (root)";
  }
  WriteFileBytes(IniInConfig(), "[Set]\nShowInfo=1\n");

  Form().OnCreate();

  EXPECT_EQ(Form().Options().FilePath(), IniInConfig().string());
  EXPECT_TRUE(Form().Options().Checked(OptionBox::ShowInfo));
  Click(OptionBox::AlwaysTop, false);
  EXPECT_THAT(surface.errors, IsEmpty());
  EXPECT_EQ(ReadFileBytes(IniInConfig()), NewFileText("[Set]\nShowInfo=1\nAlwaysTop=0\n"));
  // Once the config path is chosen, nothing may be written beside the program.
  EXPECT_FALSE(fs::exists(IniBeside()));
}

TEST_F(SettingsLocationTest, ProgramDirectoryThatTakesNoFileFallsBackAndCreatesTheFolder) {
  // A program path whose directory does not exist cannot take a file, whoever runs the test.
  services.programFilePath = (Root() / "gone" / "halvane").string();
  Created();

  // The path is chosen at creation, but the config folder is made only by the first write.
  EXPECT_EQ(Form().Options().FilePath(), IniInConfig().string());
  EXPECT_FALSE(fs::exists(Root() / "config"));  // nothing written yet
  Click(OptionBox::ShowInfo, true);
  EXPECT_THAT(surface.errors, IsEmpty());
  EXPECT_EQ(ReadFileBytes(IniInConfig()), NewFileText("[Set]\nShowInfo=1\n"));
}

// A file already beside the program wins over both a read-only directory and a config file.
// ShowInfo stays unchecked, which shows the config file was not read.
TEST_F(SettingsLocationTest, FileAlreadyBesideTheProgramStaysInUse) {
  WriteFileBytes(IniBeside(), "[Set]\nAlwaysTop=0\n");
  fs::permissions(BinDir(), fs::perms::owner_read | fs::perms::owner_exec);
  WriteFileBytes(IniInConfig(), "[Set]\nShowInfo=1\n");

  Form().OnCreate();

  EXPECT_EQ(Form().Options().FilePath(), IniBeside().string());
  EXPECT_FALSE(Form().Options().Checked(OptionBox::AlwaysTop));
  EXPECT_FALSE(Form().Options().Checked(OptionBox::ShowInfo));
}

// ---- Refused writes

struct RefusedCase {
  const char* name;
  OptionBox box;
  bool checked;
};

// Every case clicks its box to the state opposite the layout, so its handler runs and a save is
// attempted.
class RefusedWriteTest : public FormTest, public ::testing::WithParamInterface<RefusedCase> {
 protected:
  // The temporary file cannot be made: a folder of its name is in the way.
  void BlockWrites() {
    // TemporaryPath gives the name of the writer's temporary file; create_directories makes a
    // folder of that name with a child x inside it.
    fs::create_directories(fs::path(IniFile(IniBeside().string(), services.files).TemporaryPath()) /
                           "x");
  }
};

TEST_P(RefusedWriteTest, ClickTakesEffectAndReportsTheRefusedSaveOnce) {
  const RefusedCase& c = GetParam();
  // Created runs before BlockWrites so creation itself is not refused. log.clear drops creation's
  // lines so that Count and log.back see only the click.
  Created();
  BlockWrites();
  log.clear();

  Click(c.box, c.checked);

  // Exactly one message, naming the file beside the program.
  EXPECT_THAT(surface.errors, ElementsAre("Unable to write to " + IniBeside().string()));
  EXPECT_EQ(log.back(), "Error Unable to write to " + IniBeside().string());
  // The box keeps the clicked state although the save failed.
  EXPECT_EQ(Form().Options().Checked(c.box), c.checked);
  // The effect happened all the same: a refresh, the timer, the topmost change, the columns.
  EXPECT_EQ(Count("tcp table") > 0, c.box == OptionBox::ShowLocal);
  EXPECT_EQ(Form().Refresh().TimerRunning(), c.box == OptionBox::AutoRefresh);
  // AlwaysTop is clicked off while the layout has it on, so only that case loses topmost.
  EXPECT_EQ(Form().Topmost(), c.box != OptionBox::AlwaysTop);
  EXPECT_EQ(Form().Columns().Visible(Index(Column::FilePath)), c.box == OptionBox::ShowInfo);
  // The blocked temporary file leaves no settings file behind.
  EXPECT_FALSE(fs::exists(IniBeside()));
}

INSTANTIATE_TEST_SUITE_P(Boxes, RefusedWriteTest,
                         ::testing::Values(RefusedCase{"ShowLocal", OptionBox::ShowLocal, false},
                                           RefusedCase{"AutoRefresh", OptionBox::AutoRefresh, true},
                                           RefusedCase{"AlwaysTop", OptionBox::AlwaysTop, false},
                                           RefusedCase{"ShowInfo", OptionBox::ShowInfo, true}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Stored values that differ from the layout run their handlers during creation, and their saves
// fail while writes are blocked. Creation shows no message for these failures, and ResolveNames=0
// also hides the remote host column.
TEST_F(RefusedWriteTest, DuringCreationEveryStoredOptionTakesEffectWithoutAMessage) {
  WriteFileBytes(IniBeside(), "[Set]\nShowLocal=0\nAutoRefresh=1\nShowInfo=1\nResolveNames=0\n");
  BlockWrites();

  Form().OnCreate();

  EXPECT_THAT(surface.errors, IsEmpty());
  EXPECT_FALSE(Form().Options().Checked(OptionBox::ShowLocal));
  EXPECT_TRUE(Form().Options().Checked(OptionBox::AutoRefresh));
  EXPECT_TRUE(Form().Options().Checked(OptionBox::ShowInfo));
  EXPECT_TRUE(Form().Columns().Visible(Index(Column::FilePath)));
  EXPECT_FALSE(Form().Options().Checked(OptionBox::ResolveNames));
  EXPECT_FALSE(Form().Columns().Visible(Index(Column::RemoteHost)));
  EXPECT_TRUE(Form().Refresh().TimerRunning());
  // The fill still runs and reads the box as it was left.
  EXPECT_THAT(RowNames(), ElementsAre("firefox", "sshd", "System"));
  // The creating flag is cleared once OnCreate returns, failed saves notwithstanding.
  EXPECT_FALSE(Form().Creating());
}

}  // namespace
}  // namespace halvane
