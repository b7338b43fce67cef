// A connection that went stays one more refresh as a closed row while highlighting is on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/main_window_fixture.h"
#include "connlist/tcp_state_text.h"

namespace halvane {
namespace {

// Builds on FormTest's standard rows, with highlighting left on as the fixture sets it.
class ClosedRowsTest : public FormTest {
 protected:
  // firefox's connection closes.
  ListRow* CloseFirefox() {
    Created();
    // The PID 1400 connection is the last TCP entry, so dropping it makes that connection vanish
    // from the next table read while its row stays as closed.
    services.tables.rows.tcp.pop_back();
    Refreshed();
    return RowOf("firefox");
  }
};

TEST_F(ClosedRowsTest, ClosedRowShowsRedAndCountsNowhere) {
  ListRow* closed = CloseFirefox();
  ASSERT_NE(closed, nullptr);
  EXPECT_EQ(StateTextOf(closed->record), "已关闭");
  EXPECT_EQ(Form().Appearance().RowTintOf(closed), RowTint::Closed);
  // The closed row counts in neither counter, against 4 connections and 3 programs right after
  // creation.
  EXPECT_EQ(Form().Counters().connections, "3");
  EXPECT_EQ(Form().Counters().programs, "2");
  // A second refresh removes the closed row, so it lives for exactly one refresh.
  Refreshed();
  EXPECT_EQ(RowOf("firefox"), nullptr);
}

TEST_F(ClosedRowsTest, NoRowCommandActsOnAClosedRow) {
  ListRow* closed = CloseFirefox();
  Form().ViewModel().SelectRow(closed);
  Form().ViewModel().FocusRow(closed);
  // Cleared after selecting, so the log holds only what the menu, keys and commands below write.
  log.clear();
  EXPECT_TRUE(Form().MenuOpener().ForRow(closed));
  const RowMenu& menu = Form().MenuOpener().Menu();
  // Every row item is off for a closed row, so neither the keys nor the commands below reach the
  // clipboard or termination.
  EXPECT_FALSE(menu.detailsItem || menu.endProcessItem || menu.locateItem || menu.propertiesItem ||
               menu.CopyEnabled());
  for (const ViewKey key : {ViewKey::CopyReport, ViewKey::EndProcess, ViewKey::Details})
    Form().OnViewKey(key);
  Form().OnRowCommand(RowCommand::Copy);
  Form().OnRowCommand(RowCommand::EndProcess);
  EXPECT_EQ(Count("Clipboard"), 0);
  EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::HasSubstr("Terminate"))));
}

TEST_F(ClosedRowsTest, TurningHighlightOffTakesClosedRowsAwayAtOnce) {
  CloseFirefox();
  // Unchecking the box drops closed rows without waiting for a refresh; the counter is unchanged
  // because closed rows never counted.
  Click(OptionBox::Highlight, false);
  EXPECT_EQ(RowOf("firefox"), nullptr);
  EXPECT_EQ(Form().Counters().connections, "3");
}

TEST_F(ClosedRowsTest, WithHighlightOffAClosedConnectionGoesAtOnce) {
  Created();
  // The box is off before the connection goes, so the refresh removes the row directly instead of
  // keeping it as closed.
  Click(OptionBox::Highlight, false);
  services.tables.rows.tcp.pop_back();
  Refreshed();
  EXPECT_EQ(RowOf("firefox"), nullptr);
}

}  // namespace
}  // namespace halvane
