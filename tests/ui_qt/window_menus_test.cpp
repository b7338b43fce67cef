/*
 * Drives the main window through its menus and keys as a user would, then checks each change in up
 * to three places: the menu item's own check state, the form's options or the view's columns, and
 * the settings file on disk. Each test opens the window on the fixture's fake services and
 * triggers actions directly. Where a change starts a refresh, the test calls SettleRefresh before
 * counting rows, because the new rows only appear once the read has been merged.
 */
#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include "ui/qt/column_menu.h"
#include "ui/qt/details_dialog.h"
#include "ui_qt/window_fixture.h"
#include "view/column_table.h"

// The options menu, the header's column menu and the details dialog's further part, as a user
// reaches them.

namespace halvane::testing_qt {
namespace {

using WindowMenusTest = WindowTest;

TEST_F(WindowMenusTest, TheOptionsMenuLeavesIpv6OutAndKeepsTheChoice) {
  // One IPv6 listener is added to the fake tables, so while IPv6 is shown the view holds six rows
  // instead of the usual five.
  services->tables.tcp6 = {fakes::Tcp6(2, "::", 8766, "::", 0, 812)};
  Open();
  QAction* ipv6 = window->topPanel->optionsButton->showIpv6Item;
  ASSERT_TRUE(ipv6->isCheckable());
  EXPECT_TRUE(ipv6->isChecked());
  EXPECT_EQ(window->connectionView->model()->rowCount(), 6);

  // Triggering the checked item clears the option; after the refresh the IPv6 row is gone (6
  // becomes 5), and the choice is stored as ShowIPv6=0.
  ipv6->trigger();
  SettleRefresh();
  EXPECT_FALSE(form->Options().Checked(OptionBox::ShowIpv6));
  EXPECT_EQ(window->connectionView->model()->rowCount(), 5);
  EXPECT_NE(ReadText(SettingsFile()).find("ShowIPv6=0"), std::string::npos);
}

// The last option box lies beyond the window's edge at its usual size: the menu offers it too.
TEST_F(WindowMenusTest, TheOptionsMenuAndTheBoxShowTheFileDetailsTogether) {
  Open();
  QAction* item = window->topPanel->optionsButton->showInfoItem;
  QCheckBox* box = window->bottomPanel->showInfoBox;
  ASSERT_TRUE(item->isCheckable());
  EXPECT_FALSE(item->isChecked());
  item->trigger();
  EXPECT_TRUE(form->Options().Checked(OptionBox::ShowInfo));
  EXPECT_TRUE(box->isChecked());
  EXPECT_FALSE(window->connectionView->isColumnHidden(Index(Column::FilePath)));
  // Clicking the box changes the option but not the menu item directly.
  box->click();
  EXPECT_FALSE(form->Options().Checked(OptionBox::ShowInfo));
  // Emitting aboutToShow stands for opening the menu, which is when the item re-reads the option;
  // it now shows unchecked.
  emit window->topPanel->optionsButton->menu()->aboutToShow();
  EXPECT_FALSE(item->isChecked());
}

TEST_F(WindowMenusTest, TheColumnMenuOffersTheChoosableColumnsAndShowsTheOneChosen) {
  Open();
  ColumnMenu menu(*form, window.get());
  QStringList captions;
  for (const QAction* item : menu.actions())
    captions << item->text();
  // The file path column is not among the captions; the file columns come and go with the ShowInfo
  // box instead.
  EXPECT_EQ(captions.size(), 13);
  EXPECT_TRUE(captions.contains(QStringLiteral("命令行")));
  EXPECT_TRUE(captions.contains(QStringLiteral("接收速率")));
  EXPECT_FALSE(captions.contains(QStringLiteral("文件路径")));

  // CommandLine starts hidden. Triggering its item shows it and writes it to the settings as
  // Shown=CommandLine.
  const int column = Index(Column::CommandLine);
  ASSERT_TRUE(window->connectionView->isColumnHidden(column));
  for (QAction* item : menu.actions()) {
    if (item->text() == QStringLiteral("命令行"))
      item->trigger();
  }
  EXPECT_FALSE(window->connectionView->isColumnHidden(column));
  EXPECT_NE(ReadText(SettingsFile()).find("Shown=CommandLine"), std::string::npos);

  // A traffic column, shown at start, is checked and can be hidden.
  const int sent = Index(Column::BytesSent);
  ASSERT_FALSE(window->connectionView->isColumnHidden(sent));
  for (QAction* item : menu.actions()) {
    // This caption belongs to the BytesSent column: triggering it hides that column and writes
    // Hidden=BytesSent.
    if (item->text() == QStringLiteral("发送字节")) {
      EXPECT_TRUE(item->isChecked());
      item->trigger();
    }
  }
  EXPECT_TRUE(window->connectionView->isColumnHidden(sent));
  EXPECT_NE(ReadText(SettingsFile()).find("Hidden=BytesSent"), std::string::npos);
}

TEST_F(WindowMenusTest, TheDetailsDialogOpensItsFurtherPartOnRequest) {
  Open();
  DetailsDialogController dialog(surface, *services);
  DetailsDialog screen(dialog, nullptr, window.get());
  // The height is taken before any further details exist. Setting them alone must not open the
  // further part.
  const int closedHeight = screen.height();
  screen.SetMoreDetails({{"用户", "alice"}, {"命令行", "python3 -m http.server"}});
  // The toggle is found as the dialog's only QToolButton.
  auto* toggle = screen.findChild<QToolButton*>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(screen.height(), closedHeight);

  toggle->click();
  EXPECT_GT(screen.height(), closedHeight);
  QStringList texts;
  for (const QLineEdit* field : screen.findChildren<QLineEdit*>())
    texts << field->text();
  EXPECT_TRUE(texts.contains(QStringLiteral("python3 -m http.server")));
  toggle->click();
  EXPECT_EQ(screen.height(), closedHeight);
}

TEST_F(WindowMenusTest, TheIntervalMenuSetsTheAutomaticRefreshsInterval) {
  WriteText(SettingsFile(), "[Set]\nAutoRefresh=1\n");
  Open();
  // AutoRefresh=1 with no stored interval gives the default of 10 seconds, as 10000 ms.
  EXPECT_EQ(window->refreshTimer->interval(), 10000);
  QActionGroup* intervals = window->topPanel->optionsButton->RefreshIntervals;
  ASSERT_EQ(intervals->actions().size(), 5);
  // Each action's data holds its interval in seconds; choosing 2 restarts the timer at 2000 ms and
  // stores RefreshSeconds=2.
  for (QAction* item : intervals->actions()) {
    if (item->data().toInt() == 2)
      item->trigger();
  }
  EXPECT_EQ(form->Options().RefreshSeconds(), 2);
  EXPECT_TRUE(window->refreshTimer->isActive());
  EXPECT_EQ(window->refreshTimer->interval(), 2000);
  EXPECT_NE(ReadText(SettingsFile()).find("RefreshSeconds=2"), std::string::npos);
}

TEST_F(WindowMenusTest, KeysOfTheViewRunTheirCommands) {
  Open();
  const int row = RowOfProcess("sshd");
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(row, Index(Column::LocalIp)));
  // Return opens the details for the focused row; the fake surface counts the dialogs it makes.
  QTest::keyClick(window->connectionView, Qt::Key_Return);
  EXPECT_EQ(surface.dialogsMade, 1);
  surface.answerYes = true;  // sshd is a program of the system directory: it asks first
  QTest::keyClick(window->connectionView, Qt::Key_Delete);
  EXPECT_EQ(surface.questions.size(), 1u);
  ASSERT_FALSE(services->commands.empty());
  EXPECT_EQ(services->commands.back(), "end 812 /usr/sbin/sshd");
  // F5 starts a refresh. Either it is still running, or the button is disabled while the merge
  // waits; both count as started.
  QTest::keyClick(window->connectionView, Qt::Key_F5);
  EXPECT_TRUE(form->Refresh().RunningOrReleasing() ||
              !window->bottomPanel->refreshButton->isEnabled());
  SettleRefresh();
  EXPECT_TRUE(window->bottomPanel->refreshButton->isEnabled());
}

}  // namespace
}  // namespace halvane::testing_qt
