/*
 * Tests the main window's options that change which rows and columns it shows, and how each choice
 * is kept in the settings file beside the program. It covers the IPv6 option, chosen, hidden and
 * resized columns, the remote row limit, the refresh interval and the highlight of new and changed
 * rows. Every test builds on FormTest and delivers choices through HandleEvent or Click, as the
 * front end does. Files the form writes anew are compared through NewFileText, so their line ends
 * match the platform's file store. Tests that loop over stored values call DestroyForm and write
 * the file before each OnCreate, because the form reads its settings when it is made.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/ini_file.h"
#include "main_window_fixture.h"
#include "view/column_table.h"

// The IPv6 option of the options menu and the header's choice of columns: both kept in the
// settings file, both effective at once.

namespace halvane {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// Adds one IPv6 TCP listener, under sshd's id 1200, to the standard rows before any test makes the
// form.
class Ipv6OptionTest : public FormTest {
 protected:
  void SetUp() override {
    UseStandardSnapshot();
    services.tables.rows.tcp6 = {fakes::Tcp6(2, "::", 22, "::", 0, 1200)};
  }
  // Counts the rows in the view whose protocol is "TCPv6".
  std::size_t Ipv6Rows() {
    std::size_t count = 0;
    for (std::size_t i = 0; i < Form().ViewModel().RowCount(); ++i)
      count += Form().ViewModel().RowAt(i)->record.Protocol == "TCPv6" ? 1 : 0;
    return count;
  }
};

TEST_F(Ipv6OptionTest, ShownByDefaultAndLeftOutAtOnceWhenUnchecked) {
  Created();
  EXPECT_TRUE(Form().Options().Checked(OptionBox::ShowIpv6));
  EXPECT_EQ(Ipv6Rows(), 1u);

  Click(OptionBox::ShowIpv6, false);
  // RunPosted runs whatever the click posted before the rows are counted.
  RunPosted();
  EXPECT_EQ(Ipv6Rows(), 0u);
  // The file is new, so it holds only the changed key, with the platform's line ends.
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nShowIPv6=0\n"));

  Click(OptionBox::ShowIpv6, true);
  RunPosted();
  EXPECT_EQ(Ipv6Rows(), 1u);
}

TEST_F(Ipv6OptionTest, ASavedChoiceHoldsFromTheFirstFill) {
  // Written before OnCreate, so the very first fill already leaves out the IPv6 rows.
  WriteFileBytes(IniBeside(), "[Set]\nShowIPv6=0\n");
  Form().OnCreate();
  EXPECT_FALSE(Form().Options().Checked(OptionBox::ShowIpv6));
  EXPECT_EQ(Ipv6Rows(), 0u);
  EXPECT_THAT(surface.errors, IsEmpty());
}

using ColumnChoiceFormTest = FormTest;

TEST_F(ColumnChoiceFormTest, AChosenColumnShowsAtOnceAndStaysChosen) {
  Created();
  // The User column starts hidden.
  const int user = Index(Column::User);
  EXPECT_FALSE(Form().Columns().Visible(user));
  Form().HandleEvent([&] { Form().Columns().Choose(user, true); });
  EXPECT_TRUE(Form().Columns().Visible(user));
  EXPECT_THAT(log, Contains("ColumnVisible " + std::to_string(user) + " 1"));
  // The chosen column is stored by its name in Shown, and the Hidden and Widths keys are written
  // empty.
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Columns]\nShown=User\nHidden=\nWidths=\n"));

  // Columns tied to other options, and indexes that are no column, are no choice.
  Form().HandleEvent([&] { Form().Columns().Choose(Index(Column::FilePath), true); });
  Form().HandleEvent([&] { Form().Columns().Choose(99, true); });
  EXPECT_FALSE(Form().Columns().Visible(Index(Column::FilePath)));
}

TEST_F(ColumnChoiceFormTest, ALaterStartShowsTheChoiceAndTheWidthsGiven) {
  WriteFileBytes(
      IniBeside(),
      "[Columns]\nShown=CommandLine,ProcessPath,garbage\nWidths=ProcessName:200,State:1\n");
  Form().OnCreate();
  EXPECT_TRUE(Form().Columns().Visible(Index(Column::CommandLine)));
  EXPECT_FALSE(Form().Columns().Visible(Index(Column::FilePath)));
  // The width stored under "ProcessName" applies to Column::Process. State's width of 1 is not
  // taken.
  EXPECT_THAT(log, Contains("ColumnWidth " + std::to_string(Index(Column::Process)) + " 200"));
  EXPECT_THAT(
      log, ::testing::Not(Contains("ColumnWidth " + std::to_string(Index(Column::State)) + " 1")));
}

TEST_F(ColumnChoiceFormTest, AHiddenTrafficColumnStaysHiddenAtTheNextStart) {
  Created();
  // Both traffic columns start shown. Hiding them stores their names in Hidden, in the order they
  // were hidden.
  const int sent = Index(Column::BytesSent);
  const int rate = Index(Column::ReceiveRate);
  ASSERT_TRUE(Form().Columns().Visible(sent));
  Form().HandleEvent([&] { Form().Columns().Choose(sent, false); });
  Form().HandleEvent([&] { Form().Columns().Choose(rate, false); });
  Form().HandleEvent([&] { Form().Columns().Choose(Index(Column::User), true); });
  EXPECT_FALSE(Form().Columns().Visible(sent));
  EXPECT_THAT(log, Contains("ColumnVisible " + std::to_string(sent) + " 0"));
  EXPECT_EQ(ReadFileBytes(IniBeside()),
            NewFileText("[Columns]\nShown=User\nHidden=BytesSent,ReceiveRate\nWidths=\n"));

  // After the form is rebuilt from the file, both hidden columns stay hidden, BytesReceived stays
  // shown, and User is still chosen.
  DestroyForm();
  Form().OnCreate();
  EXPECT_FALSE(Form().Columns().Visible(sent));
  EXPECT_FALSE(Form().Columns().Visible(rate));
  EXPECT_TRUE(Form().Columns().Visible(Index(Column::BytesReceived)));
  EXPECT_TRUE(Form().Columns().Visible(Index(Column::User)));

  // Shown again, it leaves the list.
  Form().HandleEvent([&] { Form().Columns().Choose(sent, true); });
  // Showing BytesSent again removes it from Hidden and keeps ReceiveRate there.
  EXPECT_EQ(ReadFileBytes(IniBeside()),
            NewFileText("[Columns]\nShown=User\nHidden=ReceiveRate\nWidths=\n"));
}

// Files written before the traffic columns could be hidden have no Hidden key: they read as
// they did, every traffic column shown.
TEST_F(ColumnChoiceFormTest, AFileWithoutTheHiddenKeyHidesNothing) {
  WriteFileBytes(IniBeside(), "[Columns]\nShown=User\nWidths=\n");
  Form().OnCreate();
  EXPECT_TRUE(Form().Columns().Visible(Index(Column::User)));
  for (const Column traffic :
       {Column::BytesSent, Column::BytesReceived, Column::SendRate, Column::ReceiveRate})
    EXPECT_TRUE(Form().Columns().Visible(Index(traffic)));
}

TEST_F(ColumnChoiceFormTest, WidthsAreWrittenAsTheWindowCloses) {
  Created();
  Form().Columns().Resized(Index(Column::Process), 180);
  Form().Columns().Resized(Index(Column::Process), 3);  // narrower than any column: not taken
  // Resizing writes nothing yet. The file first appears at OnClose, with the last width that was
  // taken, 180.
  EXPECT_FALSE(fs::exists(IniBeside()));
  Form().OnClose();
  EXPECT_EQ(ReadFileBytes(IniBeside()),
            NewFileText("[Columns]\nShown=\nHidden=\nWidths=ProcessName:180\n"));
}

using RemoteRowLimitTest = FormTest;

TEST_F(RemoteRowLimitTest, TheReadersDefaultUnlessTheFileChoseANumberInRange) {
  // 5000 is taken. 999 is too small and 100000001 too large, "lots" is no number, and an empty
  // section gives StreamLimits' default.
  const std::uint64_t fallback = StreamLimits().maxRefreshRows;
  const struct {
    const char* stored;
    std::uint64_t rows;
  } cases[] = {{"", fallback},
               {"RemoteMaxRows=5000\n", 5000},
               {"RemoteMaxRows=999\n", fallback},
               {"RemoteMaxRows=100000001\n", fallback},
               {"RemoteMaxRows=lots\n", fallback}};
  for (const auto& c : cases) {
    // Each case starts from a fresh form, so the rewritten file is the one read.
    DestroyForm();
    WriteFileBytes(IniBeside(), std::string("[Set]\n") + c.stored);
    Form().OnCreate();
    EXPECT_EQ(Form().Options().RemoteMaxRows(), c.rows) << c.stored;
  }
}

using RefreshIntervalTest = FormTest;

TEST_F(RefreshIntervalTest, TenSecondsUnlessTheFileChoseAnother) {
  const struct {
    const char* stored;
    int seconds;
  } cases[] = {{"", 10},
               {"RefreshSeconds=2\n", 2},
               {"RefreshSeconds=30\n", 30},
               {"RefreshSeconds=3\n", 10},
               {"RefreshSeconds=x\n", 10},
               {"RefreshSeconds=-1\n", 10}};
  for (const auto& c : cases) {
    DestroyForm();
    log.clear();
    WriteFileBytes(IniBeside(), std::string("[Set]\nAutoRefresh=1\n") + c.stored);
    Form().OnCreate();
    EXPECT_EQ(Form().Options().RefreshSeconds(), c.seconds) << c.stored;
    EXPECT_EQ(Count("StartTimer " + std::to_string(c.seconds * 1000)), 1) << c.stored;
  }
}

TEST_F(RefreshIntervalTest, AChoiceIsSavedAndTheRunningTimerBeginsANewInterval) {
  WriteFileBytes(IniBeside(), "[Set]\nAutoRefresh=1\n");
  Created();
  // 5 is an accepted choice. The running timer restarts at 5000 ms, nothing else is logged, and
  // the key is added after the existing AutoRefresh line.
  Form().HandleEvent([&] { Form().ChooseRefreshSeconds(5); });
  EXPECT_THAT(log, ::testing::ElementsAre("StartTimer 5000"));
  EXPECT_EQ(ReadFileBytes(IniBeside()), "[Set]\nAutoRefresh=1\nRefreshSeconds=5\n");
  // Every rule of the refresh control holds: stopped around a refresh, restarted after it.
  log.clear();
  // A manual refresh stops the timer once and restarts it once, still at the chosen interval.
  Refreshed();
  EXPECT_EQ(Count("StartTimer 5000"), 1);
  EXPECT_EQ(Count("StopTimer"), 1);
  // A value that is no choice is ignored.
  Form().HandleEvent([&] { Form().ChooseRefreshSeconds(7); });
  // 7 is no choice, so the interval stays 5.
  EXPECT_EQ(Form().Options().RefreshSeconds(), 5);
}

class HighlightTest : public FormTest {
 protected:
  // Only the standard rows, which the constructor has already set, are applied again.
  void SetUp() override { UseStandardSnapshot(); }
};

TEST_F(HighlightTest, NewRowsShowGreenChangedOnesYellowUntilTheNextRefresh) {
  Created();
  EXPECT_TRUE(Form().Options().Checked(OptionBox::Highlight));
  EXPECT_EQ(Form().Appearance().RowTintOf(RowOf("sshd")),
            RowTint::None);  // the first fill marks nothing
  // curl, id 2000, brings a new TCP row and a new UDP row. The first connection's state is also
  // changed, so the refresh must show both Added and Changed tints.
  services.identity.AddProcess(2000, "curl", "/usr/bin/curl");
  services.tables.rows.tcp.push_back(fakes::Tcp(5, "10.0.0.5", 41000, "10.0.0.9", 443, 2000));
  services.tables.rows.udp.push_back(fakes::Udp("0.0.0.0", 5353, 2000));
  services.tables.rows.tcp[0].state = 8;  // the first connection's state changes
  Refreshed();
  EXPECT_EQ(Form().Appearance().RowTintOf(RowOf("curl")), RowTint::Added);
  // Rows the merge marked "md" must be tinted Changed, and at least one such row must exist.
  bool changedSeen = false;
  for (std::size_t i = 0; i < Form().ViewModel().RowCount(); ++i) {
    ListRow* row = Form().ViewModel().RowAt(i);
    if (row->record.Mark == "md") {
      EXPECT_EQ(Form().Appearance().RowTintOf(row), RowTint::Changed);
      changedSeen = true;
    }
  }
  EXPECT_TRUE(changedSeen);

  // Turning the option off clears the tints at once and writes Highlight=0.
  Click(OptionBox::Highlight, false);
  EXPECT_EQ(Form().Appearance().RowTintOf(RowOf("curl")), RowTint::None);
  EXPECT_EQ(ReadFileBytes(IniBeside()), NewFileText("[Set]\nHighlight=0\n"));
  Click(OptionBox::Highlight, true);
  Refreshed();
  // The next refresh clears it: the TCP row's mark goes, the UDP row keeps "add" but is no
  // longer new.
  for (std::size_t i = 0; i < Form().ViewModel().RowCount(); ++i)
    EXPECT_EQ(Form().Appearance().RowTintOf(Form().ViewModel().RowAt(i)), RowTint::None);
}

}  // namespace
}  // namespace halvane
