/*
 * Checks the connection view as the user meets it: header clicks that sort, right clicks and the
 * manage picture that open the row menu, how the menu's items are enabled, column widths, the
 * selection, typed PID search and tooltips for cut-off text. Every test opens the window on the
 * fixture's fake rows and acts through QTest mouse and key events or Qt events sent directly. It
 * then reads the result back from the form's view model, the view's model or the widgets.
 */
#include <QHeaderView>
#include <QHelpEvent>
#include <QToolTip>

#include "ui_qt/shown_text.h"
#include "ui_qt/window_fixture.h"
#include "view/column_table.h"
#include "view/columns.h"
#include "view/row_menu_texts.h"

namespace halvane::testing_qt {
namespace {

QWidget* HeaderArea(MainWindow& window) {
  // Header clicks must go to the header's viewport, which is the widget that receives its mouse
  // events.
  return window.connectionView->horizontalHeader()->viewport();
}

class WindowViewTest : public WindowTest {
 protected:
  QStringList ColumnTexts(int column) const {
    QStringList texts;
    for (int row = 0; row < window->connectionView->model()->rowCount(); ++row)
      texts << Cell(row, column);
    return texts;
  }
  // Columns 1 and 3 are Process and Protocol, as the sort column numbers checked below confirm.
  QStringList Processes() const { return ColumnTexts(1); }
  QStringList Protocols() const { return ColumnTexts(3); }
  void ClickCaption(int column) {
    QTest::mouseClick(HeaderArea(*window), Qt::LeftButton, {}, CaptionCentre(column));
  }
};

TEST_F(WindowViewTest, HeaderClicksSortAndFlipTheDirection) {
  Open();
  // The first click on a column sorts it descending. The second click flips it to ascending, and
  // the first click on another column starts that one descending again.
  ClickCaption(Index(Column::Process));
  EXPECT_EQ(form->ViewModel().SortColumn(), 1);
  EXPECT_EQ(form->ViewModel().Direction(), SortDirection::Descending);
  EXPECT_EQ(Processes(), (QStringList{"System", "System", "sshd", "firefox", "avahi-daemon"}));
  ClickCaption(Index(Column::Process));
  EXPECT_EQ(form->ViewModel().Direction(), SortDirection::Ascending);
  EXPECT_EQ(Processes().front(), "avahi-daemon");
  // Another column: sorted by it, and the direction flips again.
  ClickCaption(Index(Column::Protocol));
  EXPECT_EQ(form->ViewModel().SortColumn(), 3);
  EXPECT_EQ(form->ViewModel().Direction(), SortDirection::Descending);
  EXPECT_EQ(Protocols(), (QStringList{"UDP", "UDP", "TCP", "TCP", "TCP"}));
}

TEST_F(WindowViewTest, PressOnOneCaptionAndReleaseOnAnotherLeavesNoSortColumn) {
  Open();
  const QStringList before = Processes();
  // A press and release on different captions do not count as a click. The sort column becomes -1
  // and the row order stays as it was.
  QTest::mousePress(HeaderArea(*window), Qt::LeftButton, {}, CaptionCentre(Index(Column::Process)));
  QTest::mouseRelease(HeaderArea(*window), Qt::LeftButton, {},
                      CaptionCentre(Index(Column::LocalIp)));
  EXPECT_EQ(form->ViewModel().SortColumn(), -1);
  EXPECT_EQ(form->ViewModel().Direction(), SortDirection::Descending);
  EXPECT_EQ(Processes(), before);
}

TEST_F(WindowViewTest, TheManageCaptionChangesNothing) {
  Open();
  // The traffic columns before it may push it beyond the window's width.
  window->connectionView->scrollTo(window->connectionView->model()->index(0, kManageColumn));
  ClickCaption(kManageColumn);
  // The starting sort, Process ascending, is left unchanged.
  EXPECT_EQ(form->ViewModel().SortColumn(), 1);
  EXPECT_EQ(form->ViewModel().Direction(), SortDirection::Ascending);
}

TEST_F(WindowViewTest, RightClickSelectsTheRowAndEnablesTheMenuByItsProgramFile) {
  Open();
  struct Case {
    const char* process;
    bool pathItemsEnabled;
  };
  // sshd has a program file that the row menu can act on; the System and avahi-daemon rows do not,
  // so the four file items are off for them. Copy is enabled in every case.
  for (const Case& c : {Case{"System", false}, Case{"sshd", true}, Case{"avahi-daemon", false}}) {
    const int row = RowOfProcess(c.process);
    QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {},
                      CellCentre(row, Index(Column::LocalIp)));
    RowMenuPopup& menu = *window->rowMenu;
    ASSERT_TRUE(menu.isVisible()) << c.process;
    EXPECT_EQ(form->ViewModel().FocusedRow(),
              form->ViewModel().RowAt(static_cast<std::size_t>(row)));
    EXPECT_TRUE(form->ViewModel().IsSelected(form->ViewModel().FocusedRow()));
    EXPECT_EQ(menu.detailsItem->isEnabled(), c.pathItemsEnabled) << c.process;
    EXPECT_EQ(menu.endProcessItem->isEnabled(), c.pathItemsEnabled) << c.process;
    EXPECT_EQ(menu.locateItem->isEnabled(), c.pathItemsEnabled) << c.process;
    EXPECT_EQ(menu.propertiesItem->isEnabled(), c.pathItemsEnabled) << c.process;
    EXPECT_TRUE(menu.copyItem->isEnabled());
    menu.hide();
  }
}

TEST_F(WindowViewTest, TheMenuHasItsEightItemsInOrder) {
  Open();
  QStringList captions;
  for (const QAction* action : window->rowMenu->actions())
    captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(captions, (QStringList{QStringLiteral("进程信息"), "-", QStringLiteral("结束进程(&E)"),
                                   QStringLiteral("关闭连接"), "-", QStringLiteral("拷贝到剪贴板"),
                                   QStringLiteral("定位文件"), QStringLiteral("属性(&R)")}));
}

// The close item follows the row's state and the rights; disabled, its tooltip says why.
TEST_F(WindowViewTest, TheCloseItemIsEnabledForOpenConnectionsAndExplainsItselfOtherwise) {
  Open();
  struct Case {
    const char* process;
    bool rights;
    const char* tooltip;  // null: enabled
  };
  for (const Case& c :
       {Case{"sshd", true, kCloseBlockedNotOpen}, Case{"avahi-daemon", true, kCloseBlockedNotOpen},
        Case{"firefox", false, kCloseBlockedNoRights}, Case{"firefox", true, nullptr}}) {
    // The first flag is the rights setting of each case. The sshd and avahi-daemon rows are not
    // open connections, so their items are blocked even with rights; only firefox with rights
    // leaves the item enabled.
    services->closeAbility = {c.rights, true};
    const int row = RowOfProcess(c.process);
    QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {},
                      CellCentre(row, Index(Column::LocalIp)));
    RowMenuPopup& menu = *window->rowMenu;
    ASSERT_TRUE(menu.isVisible()) << c.process;
    EXPECT_EQ(menu.closeConnectionItem->isEnabled(), c.tooltip == nullptr) << c.process;
    if (c.tooltip != nullptr) {
      EXPECT_EQ(menu.closeConnectionItem->toolTip().toStdString(), c.tooltip) << c.process;
    }
    menu.hide();
  }
}

TEST_F(WindowViewTest, RightClickBelowTheLastRowShowsNoMenu) {
  Open();
  // Three pixels above the bottom of the viewport lies below the last of the five rows, as the
  // assertion confirms.
  const QPoint below(CellCentre(0, Index(Column::LocalIp)).x(),
                     window->connectionView->viewport()->height() - 3);
  ASSERT_FALSE(window->connectionView->indexAt(below).isValid());
  QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {}, below);
  EXPECT_FALSE(window->rowMenu->isVisible());
}

TEST_F(WindowViewTest, ALeftClickOnTheManagePictureOpensTheMenuForThatRow) {
  Open();
  // A left click on this row's manage cell opens the menu. System has no program file, so ending
  // it is disabled.
  const int row = RowOfProcess("System");
  window->connectionView->scrollTo(window->connectionView->model()->index(row, kManageColumn));
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(row, kManageColumn));
  ASSERT_TRUE(window->rowMenu->isVisible());
  EXPECT_FALSE(window->rowMenu->endProcessItem->isEnabled());
  window->rowMenu->hide();
  // Another column opens nothing.
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(row, Index(Column::LocalIp)));
  EXPECT_FALSE(window->rowMenu->isVisible());
}

// A column the user shows, or fits by a double click on its divider, shows its caption and its
// values whole.
TEST_F(WindowViewTest, AShownOrFittedColumnFitsItsCaptionAndValues) {
  Open();
  ConnectionView& view = *window->connectionView;
  const int pid = Index(Column::ProcessId);
  // Choosing a column must widen it to at least its caption's width and at least Qt's content size
  // hint.
  form->Columns().Choose(pid, true);
  ASSERT_FALSE(view.isColumnHidden(pid));
  EXPECT_GE(view.columnWidth(pid), view.Header().CaptionFitWidth(pid));
  // The cast reaches the base class's sizeHintForColumn rather than an override in the view.
  EXPECT_GE(view.columnWidth(pid), static_cast<QAbstractItemView&>(view).sizeHintForColumn(pid));

  const int protocol = Index(Column::Protocol);
  view.resizeColumnToContents(protocol);  // what a double click on its divider does
  EXPECT_GE(view.columnWidth(protocol), view.Header().CaptionFitWidth(protocol));
}

TEST_F(WindowViewTest, TheSelectionFollowsTheModel) {
  Open();
  const int row = RowOfProcess("firefox");
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(row, Index(Column::Protocol)));
  EXPECT_EQ(form->ViewModel().SelectedCount(), 1u);
  EXPECT_TRUE(window->connectionView->model()
                  ->index(row, 3)
                  .data(ConnectionTableModel::SelectedRole)
                  .toBool());
  // Down moves the focus and the selection to the next row.
  QTest::keyClick(window->connectionView, Qt::Key_Down);
  EXPECT_EQ(form->ViewModel().FocusedRow()->index, static_cast<std::size_t>(row + 1));
  EXPECT_TRUE(form->ViewModel().IsSelected(form->ViewModel().FocusedRow()));
  EXPECT_EQ(form->ViewModel().SelectedCount(), 1u);
}

TEST_F(WindowViewTest, TypingSearchesThePidsAfterTheFirstClick) {
  Open();
  std::int64_t now = 0;
  // The injected clock decides when typed text counts as one search.
  window->connectionView->SetSearchClock([&now] { return now; });
  // Before any click into the rows there is no focus column: nothing matches.
  window->connectionView->setFocus();
  // Typing before any click into the rows selects at most one row, since no focus column exists
  // yet.
  QTest::keyClicks(window->connectionView, "8");
  const std::size_t selectedBefore = form->ViewModel().SelectedCount();
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(RowOfProcess("avahi-daemon"), 3));
  // A pause of 1000 ms ends the earlier text, so the second "8" starts a new search in the focused
  // PID column; it lands on sshd, PID 812.
  now += 1000;  // a pause ends the search text typed before
  QTest::keyClicks(window->connectionView, "8");
  ASSERT_NE(form->ViewModel().FocusedRow(), nullptr);
  EXPECT_EQ(form->ViewModel().FocusedRow()->record.Process->ProcessName, "sshd");
  EXPECT_LE(selectedBefore, 1u);
}

TEST_F(WindowViewTest, ShowInfoShowsTheFileColumnsWithoutMovingTheOthers) {
  Open();
  // Column 8's left edge is measured before the file columns are shown and must stay in place
  // afterwards.
  const int stateLeft = window->connectionView->columnViewportPosition(8);
  window->bottomPanel->showInfoBox->click();
  for (int column :
       {Index(Column::FilePath), Index(Column::FileDescription), Index(Column::Company)})
    EXPECT_FALSE(window->connectionView->isColumnHidden(column)) << column;
  // Column 10 is shown at a width of 260 pixels.
  EXPECT_EQ(window->connectionView->columnWidth(10), 260);
  EXPECT_EQ(window->connectionView->columnViewportPosition(8), stateLeft);
  window->bottomPanel->showInfoBox->click();
  for (int column :
       {Index(Column::FilePath), Index(Column::FileDescription), Index(Column::Company)})
    EXPECT_TRUE(window->connectionView->isColumnHidden(column)) << column;
}

TEST_F(WindowViewTest, OnlyTextsThatDoNotFitGetATooltip) {
  Open();
  const int row = RowOfProcess("avahi-daemon");
  const auto tooltipAt = [&](int column) {
    QToolTip::hideText();
    const QPoint at = CellCentre(row, column);
    QHelpEvent help(QEvent::ToolTip, at, window->connectionView->viewport()->mapToGlobal(at));
    QApplication::sendEvent(window->connectionView->viewport(), &help);
    // The tooltip is read back as Qt would show it, or as empty when none appears.
    return QToolTip::isVisible() ? ReadAsQtShowsIt(QToolTip::text()) : QString();
  };
  EXPECT_EQ(tooltipAt(3), "");
  // At 40 pixels the process name no longer fits, so hovering over it now gives the full name as a
  // tooltip.
  window->connectionView->setColumnWidth(1, 40);
  EXPECT_EQ(tooltipAt(1), "avahi-daemon");
  QToolTip::hideText();
}

}  // namespace
}  // namespace halvane::testing_qt
