// The filter box of the top panel: typing narrows the rows, Escape clears it, Ctrl+F reaches it.
#include "ui_qt/window_fixture.h"

namespace halvane::testing_qt {
namespace {

using WindowFilterTest = WindowTest;

// The term matches only one of the five snapshot rows. The filter counter shows the narrowed
// count, while the connection counter keeps the total of 5.
TEST_F(WindowFilterTest, TypingNarrowsTheRowsAndTheSentenceSaysHowMany) {
  Open();
  QTest::keyClicks(window->filterBar->filterBox, QStringLiteral("firefox"));
  EXPECT_EQ(window->connectionView->model()->rowCount(), 1);
  EXPECT_EQ(Cell(0, Index(Column::Process)), QStringLiteral("firefox"));
  EXPECT_TRUE(window->filterBar->filterCounter->isVisible());
  EXPECT_EQ(window->filterBar->filterCounter->text(), QStringLiteral("（筛出1个）"));
  EXPECT_EQ(window->topPanel->connectionCounter->text(), QStringLiteral("5"));

  // Escape empties the box, brings back all five rows and hides the filter counter.
  QTest::keyClick(window->filterBar->filterBox, Qt::Key_Escape);
  EXPECT_TRUE(window->filterBar->filterBox->text().isEmpty());
  EXPECT_EQ(window->connectionView->model()->rowCount(), 5);
  EXPECT_FALSE(window->filterBar->filterCounter->isVisible());
}

// An unparsable port term is reported only by the box's tooltip: no message or error box opens and
// no row is filtered out.
TEST_F(WindowFilterTest, AnInvalidTermGetsATooltipAndNoBox) {
  Open();
  QTest::keyClicks(window->filterBar->filterBox, QStringLiteral("port:abc"));
  EXPECT_FALSE(window->filterBar->filterBox->toolTip().isEmpty());
  EXPECT_TRUE(surface.errors.empty());
  EXPECT_TRUE(surface.messages.empty());
  EXPECT_EQ(window->connectionView->model()->rowCount(), 5);
  QTest::keyClick(window->filterBar->filterBox, Qt::Key_Escape);
  // Escape also clears the tooltip.
  EXPECT_TRUE(window->filterBar->filterBox->toolTip().isEmpty());
}

TEST_F(WindowFilterTest, CtrlFFocusesTheBoxAndReturnGoesBackToTheRows) {
  Open();
  // Focus changes are only honoured in the active window, so the test waits for it.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->connectionView->setFocus();
  // The shortcut is sent to the list, not the box, so it must work from anywhere in the window.
  QTest::keyClick(window->connectionView, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(window->filterBar->filterBox->hasFocus());
  QTest::keyClicks(window->filterBar->filterBox, QStringLiteral("sshd"));
  // Return moves focus back to the list and puts the focused row on the first shown row.
  QTest::keyClick(window->filterBar->filterBox, Qt::Key_Return);
  EXPECT_TRUE(window->connectionView->hasFocus());
  EXPECT_EQ(form->ViewModel().FocusedRow(), form->Shown().RowAt(0));
}

TEST_F(WindowFilterTest, TheSelectionFollowsTheFilter) {
  Open();
  // The selected row is then filtered away; the selection must move to the one row that remains.
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(RowOfProcess("sshd"), Index(Column::LocalIp)));
  QTest::keyClicks(window->filterBar->filterBox, QStringLiteral("firefox"));
  ASSERT_EQ(window->connectionView->model()->rowCount(), 1);
  EXPECT_TRUE(window->connectionView->selectionModel()->isRowSelected(0, QModelIndex()));
  EXPECT_EQ(form->ViewModel().SelectedRow()->record.Process->ProcessName, "firefox");
}

}  // namespace
}  // namespace halvane::testing_qt
