#include <gtest/gtest.h>

#include "app/remote_texts.h"
#include "ui/qt/link_bar.h"
#include "ui/qt/options_menu.h"
#include "ui/qt/pm_tree_menu.h"
#include "view/row_menu_texts.h"

namespace halvane {
namespace {

TMyRec RowOfProgram(const char* path) {
  TMyRec rec;
  rec.Process.Edit().ProcessPath = path;
  return rec;
}

TEST(RemoteControls, ARemoteRowsMenuSaysWhyTheCommandsOnThisMachineAreOff) {
  PmTreeMenu menu;
  RowMenuState state;
  state.remoteRows = true;
  PrepareRowMenu(state, RowOfProgram("/srv/bin/nginx"), ConnectionCloseAbility{true, true});
  menu.ApplyState(state);
  EXPECT_TRUE(menu.NProcInfo->isEnabled());
  EXPECT_TRUE(menu.NCopy->isEnabled());
  for (const QAction* item : {menu.NEndProc, menu.NLocate, menu.NProperty}) {
    EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    EXPECT_EQ(item->toolTip().toStdString(), kRemoteRowCommandNote);
  }
  EXPECT_FALSE(menu.NCloseConn->isEnabled());
  EXPECT_EQ(menu.NCloseConn->toolTip().toStdString(), kCloseBlockedRemote);
  state.remoteRows = false;
  PrepareRowMenu(state, RowOfProgram("/usr/sbin/nginx"), ConnectionCloseAbility{true, true});
  menu.ApplyState(state);
  EXPECT_TRUE(menu.NEndProc->isEnabled());
  EXPECT_NE(menu.NEndProc->toolTip().toStdString(), kRemoteRowCommandNote);
}

TEST(RemoteControls, TheOptionsMenuOffersARemoteHost) {
  OptionsMenuButton options;
  EXPECT_EQ(options.NRemoteHost->text().toStdString(), kRemoteHostCaption);
  EXPECT_TRUE(options.menu()->actions().contains(options.NRemoteHost));
}

TEST(RemoteControls, TheLinkBarShowsOnlyWhileThereIsSomethingToSay) {
  LinkBar bar;
  bar.show();
  bar.ShowNote(QStringLiteral("与 web-3 的连接已断开"), true);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_TRUE(bar.BTNReconnect->isVisible());
  bar.ShowNote(QStringLiteral("正在连接 web-3…"), false);
  EXPECT_TRUE(bar.isVisible());
  EXPECT_FALSE(bar.BTNReconnect->isVisible());
  bar.ShowNote(QString(), false);
  EXPECT_FALSE(bar.isVisible());
}

}  // namespace
}  // namespace halvane
