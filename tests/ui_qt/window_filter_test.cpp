// The filter box of the top panel: typing narrows the rows, Escape clears it, Ctrl+F reaches it.
#include "ui_qt/window_fixture.h"

namespace halvane::testing_qt {
namespace {

using WindowFilterTest = WindowTest;

TEST_F(WindowFilterTest, TypingNarrowsTheRowsAndTheSentenceSaysHowMany) {
  Open();
  QTest::keyClicks(window->PTop->EFilter, QStringLiteral("firefox"));
  EXPECT_EQ(window->VTS->model()->rowCount(), 1);
  EXPECT_EQ(Cell(0, Index(Column::Process)), QStringLiteral("firefox"));
  EXPECT_TRUE(window->PTop->LabFilterCount->isVisible());
  EXPECT_EQ(window->PTop->LabFilterCount->text(), QStringLiteral("（筛出1个）"));
  EXPECT_EQ(window->PTop->LabNetCount->text(), QStringLiteral("5"));

  QTest::keyClick(window->PTop->EFilter, Qt::Key_Escape);
  EXPECT_TRUE(window->PTop->EFilter->text().isEmpty());
  EXPECT_EQ(window->VTS->model()->rowCount(), 5);
  EXPECT_FALSE(window->PTop->LabFilterCount->isVisible());
}

TEST_F(WindowFilterTest, AnInvalidTermGetsATooltipAndNoBox) {
  Open();
  QTest::keyClicks(window->PTop->EFilter, QStringLiteral("port:abc"));
  EXPECT_FALSE(window->PTop->EFilter->toolTip().isEmpty());
  EXPECT_TRUE(surface.errors.empty());
  EXPECT_TRUE(surface.messages.empty());
  EXPECT_EQ(window->VTS->model()->rowCount(), 5);
  QTest::keyClick(window->PTop->EFilter, Qt::Key_Escape);
  EXPECT_TRUE(window->PTop->EFilter->toolTip().isEmpty());
}

TEST_F(WindowFilterTest, CtrlFFocusesTheBoxAndReturnGoesBackToTheRows) {
  Open();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  window->VTS->setFocus();
  QTest::keyClick(window->VTS, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(window->PTop->EFilter->hasFocus());
  QTest::keyClicks(window->PTop->EFilter, QStringLiteral("sshd"));
  QTest::keyClick(window->PTop->EFilter, Qt::Key_Return);
  EXPECT_TRUE(window->VTS->hasFocus());
  EXPECT_EQ(form->VTS().FocusedRow(), form->Shown().RowAt(0));
}

TEST_F(WindowFilterTest, TheSelectionFollowsTheFilter) {
  Open();
  QTest::mouseClick(window->VTS->viewport(), Qt::LeftButton, {},
                    CellCentre(RowOfProcess("sshd"), Index(Column::LocalIp)));
  QTest::keyClicks(window->PTop->EFilter, QStringLiteral("firefox"));
  ASSERT_EQ(window->VTS->model()->rowCount(), 1);
  EXPECT_TRUE(window->VTS->selectionModel()->isRowSelected(0, QModelIndex()));
  EXPECT_EQ(form->VTS().SelectedRow()->record.Process->ProcessName, "firefox");
}

}  // namespace
}  // namespace halvane::testing_qt
