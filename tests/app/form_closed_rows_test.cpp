// A connection that went stays one more refresh as a closed row while highlighting is on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/form_fixture.h"

namespace halvane {
namespace {

class FormClosedRowsTest : public FormTest {
 protected:
  // firefox's connection closes.
  ListRow* CloseFirefox() {
    // Created loads a refresh whose last tcp row is firefox's connection, so popping that row and
    // refreshing makes the connection go.
    Created();
    services.tables.rows.tcp.pop_back();
    Refreshed();
    return RowOf("firefox");
  }
};

TEST_F(FormClosedRowsTest, ClosedRowShowsRedAndCountsNowhere) {
  ListRow* closed = CloseFirefox();
  ASSERT_NE(closed, nullptr);
  // The row stays, with its state replaced by the closed state text.
  EXPECT_EQ(closed->record.State, "已关闭");
  EXPECT_EQ(Form().VTSGetTint(closed), RowTint::Closed);
  // The counts leave the closed row out, so they are those of the connections and programs still
  // there.
  EXPECT_EQ(Form().NetCountText(), "3");
  EXPECT_EQ(Form().AppCountText(), "2");
  // The next refresh removes the closed row for good.
  Refreshed();
  EXPECT_EQ(RowOf("firefox"), nullptr);
}

TEST_F(FormClosedRowsTest, NoRowCommandActsOnAClosedRow) {
  ListRow* closed = CloseFirefox();
  Form().VTS().SelectRow(closed);
  Form().VTS().FocusRow(closed);
  // The log is cleared after selecting, so only what the commands below do is checked.
  log.clear();
  EXPECT_TRUE(Form().VTSGetPopupMenu(closed));
  const RowMenuState& menu = Form().PmTreeState();
  EXPECT_FALSE(menu.NProcInfo || menu.NEndProc || menu.NLocate || menu.NProperty ||
               menu.CopyEnabled());
  // Both the keys and the menu handlers are tried, so neither path may copy or terminate anything
  // for the closed row.
  for (const ViewKey key : {ViewKey::CopyReport, ViewKey::EndProcess, ViewKey::Details})
    Form().VTSKeyCommand(key);
  Form().NCopyClick();
  Form().NEndProcClick();
  EXPECT_EQ(Count("Clipboard"), 0);
  EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::HasSubstr("Terminate"))));
}

TEST_F(FormClosedRowsTest, TurningHighlightOffTakesClosedRowsAwayAtOnce) {
  CloseFirefox();
  // Turning the option off removes the closed row without a refresh, and the count stays the same
  // because it never included that row.
  Click(OptionBox::Highlight, false);
  EXPECT_EQ(RowOf("firefox"), nullptr);
  EXPECT_EQ(Form().NetCountText(), "3");
}

TEST_F(FormClosedRowsTest, WithHighlightOffAClosedConnectionGoesAtOnce) {
  Created();
  Click(OptionBox::Highlight, false);
  services.tables.rows.tcp.pop_back();
  Refreshed();
  EXPECT_EQ(RowOf("firefox"), nullptr);
}

}  // namespace
}  // namespace halvane
