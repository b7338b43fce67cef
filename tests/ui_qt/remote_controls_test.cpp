/*
 * Checks the controls tied to viewing a remote host. For remote rows, the row menu turns off the
 * commands that act on this machine and explains why in each tooltip. The options menu carries a
 * remote-host item. The link bar is visible only while it has a note to show.
 */
#include <gtest/gtest.h>

#include "app/remote_texts.h"
#include "ui/qt/link_bar.h"
#include "ui/qt/options_menu.h"
#include "ui/qt/row_menu_popup.h"
#include "view/row_menu_texts.h"

namespace halvane {
namespace {

ConnectionRow RowOfProgram(const char* path) {
  ConnectionRow rec;
  rec.Process.Edit().ProcessPath = path;
  return rec;
}

TEST(RemoteControls, ARemoteRowsMenuSaysWhyTheCommandsOnThisMachineAreOff) {
  RowMenuPopup menu;
  RowMenu state;
  state.remoteRows = true;
  // Closing is allowed by ConnectionCloseAbility, yet the close item below is still off for remote
  // rows, with its own note.
  PrepareRowMenu(state, RowOfProgram("/srv/bin/nginx"), ConnectionCloseAbility{true, true});
  menu.ApplyState(state);
  EXPECT_TRUE(menu.detailsItem->isEnabled());
  EXPECT_TRUE(menu.copyItem->isEnabled());
  for (const QAction* item : {menu.endProcessItem, menu.locateItem, menu.propertiesItem}) {
    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_EQ(item->toolTip().toStdString(), kRemoteRowCommandNote);
  }
  EXPECT_FALSE(menu.closeConnectionItem->isEnabled());
  EXPECT_EQ(menu.closeConnectionItem->toolTip().toStdString(), kCloseBlockedRemote);
  // The same menu is prepared again for a local row, so ApplyState must re-enable the items and
  // replace the remote note.
  state.remoteRows = false;
  PrepareRowMenu(state, RowOfProgram("/usr/sbin/nginx"), ConnectionCloseAbility{true, true});
  menu.ApplyState(state);
  EXPECT_TRUE(menu.endProcessItem->isEnabled());
  EXPECT_NE(menu.endProcessItem->toolTip().toStdString(), kRemoteRowCommandNote);
}

TEST(RemoteControls, TheOptionsMenuOffersARemoteHost) {
  OptionsMenuButton options;
  EXPECT_EQ(options.remoteHostItem->text().toStdString(), kRemoteHostCaption);
  EXPECT_TRUE(options.menu()->actions().contains(options.remoteHostItem));
}

TEST(RemoteControls, TheLinkBarShowsOnlyWhileThereIsSomethingToSay) {
  LinkBar bar;
  bar.show();
  bar.ShowNote(QStringLiteral("与 web-3 的连接已断开"), true);
  EXPECT_TRUE(bar.isVisible());
  // The second argument decides whether the reconnect button shows alongside the note.
  EXPECT_TRUE(bar.reconnectButton->isVisible());
  bar.ShowNote(QStringLiteral("正在连接 web-3…"), false);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_FALSE(bar.reconnectButton->isVisible());
  // An empty note hides the whole bar.
  bar.ShowNote(QString(), false);
  EXPECT_FALSE(bar.isVisible());
}

}  // namespace
}  // namespace halvane
