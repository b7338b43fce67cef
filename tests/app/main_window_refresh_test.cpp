/*
 * Tests the refresh button, the auto-refresh timer, how a failing refresh reports its error, and
 * the four option boxes. The log pins the order of a refresh: button disabled, timer stopped if
 * running, tcp and udp tables read, counts shown, view repainted, button enabled, timer restarted
 * for 10000 ms and focus given back to the view. RunPosted runs what was posted back to the GUI
 * thread, including the merge. A box click logs ShowChecked with the box's number and new state.
 * It writes only that setting to the settings file beside the program.
 */
#include "main_window_fixture.h"
#include "view/column_table.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using RefreshTest = FormTest;

// With auto-refresh off, the refresh neither stops nor starts the timer, and the timer stays off
// afterwards.
TEST_F(RefreshTest, WithoutAutoRefreshTheButtonLeavesTheTimerAlone) {
  WithoutHighlight();
  Created();

  Refreshed();

  EXPECT_THAT(log, ElementsAre("RefreshEnabled 0", "tcp table", "udp table", "NetCount 4",
                               "AppCount 3", "ViewChanged", "RefreshEnabled 1", "FocusView"));
  EXPECT_TRUE(Form().Refresh().ButtonEnabled());
  EXPECT_FALSE(Form().Refresh().TimerRunning());
}

// The timer is stopped before the tables are read and started after the button is enabled again,
// so a fresh 10-second interval counts from the end of the refresh.
TEST_F(RefreshTest, WithAutoRefreshTheTimerStopsAndStartsAFreshInterval) {
  WithoutHighlight();
  Created();
  Click(OptionBox::AutoRefresh, true);
  log.clear();

  Refreshed();

  EXPECT_THAT(log, ElementsAre("RefreshEnabled 0", "StopTimer", "tcp table", "udp table",
                               "NetCount 4", "AppCount 3", "ViewChanged", "RefreshEnabled 1",
                               "StartTimer 10000", "FocusView"));
  EXPECT_TRUE(Form().Refresh().TimerRunning());
}

TEST_F(RefreshTest, TimerTickClicksTheRefreshButton) {
  WithoutHighlight();
  Created();
  Click(OptionBox::AutoRefresh, true);
  services.tables.rows.tcp.pop_back();  // the firefox connection has gone
  log.clear();

  // The tick runs through HandleEvent like a real event, and RunPosted runs its merge. With the
  // last tcp row gone, the counts drop to 3 connections and 2 programs and firefox leaves the
  // list.
  Form().HandleEvent([&] { Form().OnRefreshTimer(); });
  RunPosted();

  EXPECT_THAT(log, ElementsAre("RefreshEnabled 0", "StopTimer", "tcp table", "udp table",
                               "NetCount 3", "AppCount 2", "ViewChanged", "RefreshEnabled 1",
                               "StartTimer 10000", "FocusView"));
  EXPECT_THAT(RowNames(), ElementsAre("postgres", "sshd", "System"));
}

// One way to start a failing refresh: with auto-refresh on or off, and by the timer or by the
// button; name becomes the instance's suffix.
struct FailureCase {
  const char* name;
  bool autoRefresh;
  bool byTimer;
};

class FailingRefreshTest : public FormTest, public ::testing::WithParamInterface<FailureCase> {};

// A failed read still repaints the view, enables the button and, with auto-refresh on, restarts
// the timer. Only after that is the error shown, and the four rows stay as they were.
TEST_P(FailingRefreshTest, EnablesTheButtonAndRestartsTheTimerThenShowsTheError) {
  WithoutHighlight();
  const FailureCase& c = GetParam();
  Created();
  if (c.autoRefresh)
    Click(OptionBox::AutoRefresh, true);
  services.tables.failure = "the tables went away";
  log.clear();

  Form().HandleEvent([&] {
    if (c.byTimer) {
      Form().OnRefreshTimer();
    } else {
      Form().OnRefreshClicked();
    }
  });
  RunPosted();

  if (c.autoRefresh) {
    EXPECT_THAT(log, ElementsAre("RefreshEnabled 0", "StopTimer", "ViewChanged", "RefreshEnabled 1",
                                 "StartTimer 10000", "Error the tables went away"));
  } else {
    EXPECT_THAT(log, ElementsAre("RefreshEnabled 0", "ViewChanged", "RefreshEnabled 1",
                                 "Error the tables went away"));
  }
  EXPECT_TRUE(Form().Refresh().ButtonEnabled());
  EXPECT_EQ(Form().Refresh().TimerRunning(), c.autoRefresh);
  EXPECT_EQ(Form().ViewModel().RowCount(), 4u);

  // The next try works.
  services.tables.failure.clear();
  // With udp cleared, the next refresh drops from 4 rows to 3, which proves it ran, even when a
  // tick starts it with auto-refresh off. The errors still hold only the first failure.
  services.tables.rows.udp.clear();
  Form().HandleEvent([&] { Form().OnRefreshTimer(); });
  RunPosted();
  EXPECT_THAT(surface.errors, ElementsAre("the tables went away"));
  EXPECT_EQ(Form().ViewModel().RowCount(), 3u);
}

// The lambda names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Ways, FailingRefreshTest,
                         ::testing::Values(FailureCase{"ButtonWithAutoRefresh", true, false},
                                           FailureCase{"TimerWithAutoRefresh", true, true},
                                           FailureCase{"ButtonWithoutAutoRefresh", false, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// HandleEvent reports a thrown value outside std::exception as "Unknown error". A later event that
// throws nothing adds no error.
TEST_F(RefreshTest, ErrorOutsideTheStandardFamilyStillReachesTheErrorBox) {
  Created();
  Form().HandleEvent([] { throw 42; });
  EXPECT_THAT(surface.errors, ElementsAre("Unknown error"));
  Form().HandleEvent([] {});
  EXPECT_EQ(surface.errors.size(), 1u);
}

// ---- The option boxes

using OptionsTest = FormTest;

// Unchecking ShowLocal refreshes at once and leaves out the loopback row, postgres, giving 3
// connections and 3 programs. The file then holds ShowLocal=0 alone, and checking the box again
// brings postgres back.
TEST_F(OptionsTest, ShowLocalRefreshesAtOnceWithTheNewState) {
  Created();

  Click(OptionBox::ShowLocal, false);
  RunPosted();

  EXPECT_THAT(
      log, ElementsAre("ShowChecked 1 0", "RefreshEnabled 0", "tcp table", "udp table",
                       "NetCount 3", "AppCount 3", "ViewChanged", "RefreshEnabled 1", "FocusView"));
  EXPECT_THAT(RowNames(), ElementsAre("firefox", "sshd", "System"));
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nShowLocal=0\n"));

  Click(OptionBox::ShowLocal, true);
  RunPosted();
  EXPECT_THAT(RowNames(), ElementsAre("firefox", "postgres", "sshd", "System"));
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nShowLocal=1\n"));
}

// Checking AutoRefresh only starts the 10-second timer and reads no tables. Unchecking it stops
// the timer, and the file holds just AutoRefresh=0.
TEST_F(OptionsTest, AutoRefreshRunsTheTimerWithoutRefreshing) {
  Created();

  Click(OptionBox::AutoRefresh, true);
  EXPECT_THAT(log, ElementsAre("ShowChecked 2 1", "StartTimer 10000"));
  EXPECT_TRUE(Form().Refresh().TimerRunning());

  log.clear();
  Click(OptionBox::AutoRefresh, false);
  EXPECT_THAT(log, ElementsAre("ShowChecked 2 0", "StopTimer"));
  EXPECT_FALSE(Form().Refresh().TimerRunning());
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nAutoRefresh=0\n"));
}

// AlwaysTop starts checked, so the window is created topmost. Each click passes the new state to
// the surface's Topmost.
TEST_F(OptionsTest, AlwaysTopLeavesAndEntersTheTopmostGroup) {
  Created();
  EXPECT_TRUE(Form().Topmost());

  Click(OptionBox::AlwaysTop, false);
  EXPECT_THAT(log, ElementsAre("ShowChecked 3 0", "Topmost 0"));
  EXPECT_FALSE(Form().Topmost());

  log.clear();
  Click(OptionBox::AlwaysTop, true);
  EXPECT_THAT(log, ElementsAre("ShowChecked 3 1", "Topmost 1"));
  EXPECT_TRUE(Form().Topmost());
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nAlwaysTop=1\n"));
}

// ShowInfo toggles the three file columns, indexes 10 to 12, in ascending order, and reads no
// tables. Every other column keeps its visibleAtStart state.
TEST_F(OptionsTest, ShowInfoShowsAndHidesTheFileColumnsInOrderWithoutRefreshing) {
  Created();

  Click(OptionBox::ShowInfo, true);
  EXPECT_THAT(log, ElementsAre("ShowChecked 4 1", "ColumnVisible 10 1", "ColumnVisible 11 1",
                               "ColumnVisible 12 1"));
  for (const ColumnInfo& column : ViewColumns()) {
    const bool fileColumn = column.index >= 10 && column.index <= 12;
    EXPECT_EQ(Form().Columns().Visible(column.index), fileColumn || column.visibleAtStart)
        << column.index;
  }

  log.clear();
  Click(OptionBox::ShowInfo, false);
  EXPECT_THAT(log, ElementsAre("ShowChecked 4 0", "ColumnVisible 10 0", "ColumnVisible 11 0",
                               "ColumnVisible 12 0"));
  EXPECT_FALSE(Form().Columns().Visible(Index(Column::FileDescription)));
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nShowInfo=0\n"));
}

// Setting a box to the state it already has logs nothing and creates no settings file.
TEST_F(OptionsTest, SettingABoxToTheStateItHasFiresNothing) {
  Created();
  Form().SetOptionChecked(OptionBox::ShowLocal, true);
  Form().SetOptionChecked(OptionBox::AutoRefresh, false);
  Click(OptionBox::AlwaysTop, true);
  Click(OptionBox::ShowInfo, false);
  EXPECT_THAT(log, IsEmpty());
  EXPECT_FALSE(fs::exists(IniBeside()));
}

// A changed state set from code runs the same handler as a click: the box change and the Topmost
// call are logged.
TEST_F(OptionsTest, SettingABoxFromCodeRunsItsHandler) {
  Created();
  Form().HandleEvent([&] { Form().SetOptionChecked(OptionBox::AlwaysTop, false); });
  EXPECT_THAT(log, ElementsAre("ShowChecked 3 0", "Topmost 0"));
  EXPECT_FALSE(Form().Options().Checked(OptionBox::AlwaysTop));
}

}  // namespace
}  // namespace halvane
