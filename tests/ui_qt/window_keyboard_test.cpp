/*
 * Tests the connection list's keyboard handling over a list made far taller than the window. Home,
 * End and the page keys must move the selection and keep it in view. Clearing the filter must
 * scroll back to the selected row. Shift+F10 opens the row menu, Ctrl with a digit sorts, and the
 * focused row is painted differently. The helpers map the view model's selected row to its
 * position among the shown rows and test its rectangle against the viewport.
 */
#include <QHeaderView>
#include <QScrollBar>

#include "ui_qt/window_fixture.h"
#include "view/column_table.h"
#include "view/view_geometry.h"

namespace halvane::testing_qt {
namespace {

// A list far longer than the window, to see whether the keys keep the selection in sight.
class WindowKeyboardTest : public WindowTest {
 protected:
  static constexpr int kExtraRows = 300;

  void SetUp() override {
    WindowTest::SetUp();
    // Ports 1 to 300 are all different, so each makes its own row; with the snapshot's five rows
    // the list has 305.
    for (int port = 1; port <= kExtraRows; ++port)
      services->tables.tcp.push_back(
          fakes::Tcp(5, "10.0.0.1", static_cast<std::uint16_t>(port), "10.0.0.2", 443, 1500));
  }
  ConnectionView& View() const { return *window->connectionView; }
  int SelectedPosition() const {
    const ListRow* selected = form->ViewModel().SelectedRow();
    // -1 when nothing is selected. An index for -1 is invalid, so SelectedInSight then gets an
    // empty rectangle and reports false.
    return selected ? static_cast<int>(form->Shown().PositionOf(selected)) : -1;
  }
  // Whether the selected row lies wholly inside the rows area.
  bool SelectedInSight() const {
    const QRect cell = View().visualRect(View().model()->index(SelectedPosition(), 1));
    // An empty rectangle means the row is not laid out. contains() requires the whole cell, not
    // just part of it, to be inside.
    return !cell.isEmpty() && View().viewport()->rect().contains(cell);
  }
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(&View(), key, modifiers);
  }
};

TEST_F(WindowKeyboardTest, TheListFollowsTheSelectionAndHomeAndEndGoToTheEnds) {
  Open();
  View().setFocus();
  const int last = View().model()->rowCount() - 1;
  struct Step {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int times;
    // The page keys leave the position unchecked, because how far a page moves depends on the
    // viewport's height.
    int expected;  // -1: not checked
  };
  // The steps run in order, each from where the last one left off; for example, Down 40 times from
  // row 0 ends on row 40.
  const Step steps[] = {
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 0},
      {"Down, 40 times", Qt::Key_Down, Qt::NoModifier, 40, 40},
      {"Ctrl+End", Qt::Key_End, Qt::ControlModifier, 1, last},
      {"Ctrl+Home", Qt::Key_Home, Qt::ControlModifier, 1, 0},
      {"End", Qt::Key_End, Qt::NoModifier, 1, last},
      {"Page Up", Qt::Key_PageUp, Qt::NoModifier, 1, -1},
      {"Home", Qt::Key_Home, Qt::NoModifier, 1, 0},
      {"Page Down", Qt::Key_PageDown, Qt::NoModifier, 2, -1},
  };
  for (const Step& step : steps) {
    for (int i = 0; i < step.times; ++i)
      Press(step.key, step.modifiers);
    if (step.expected >= 0) {
      EXPECT_EQ(SelectedPosition(), step.expected) << step.name;
    }
    EXPECT_TRUE(SelectedInSight()) << step.name;
    // Every move must carry the focused row and the selected row together.
    EXPECT_EQ(form->ViewModel().FocusedRow(), form->ViewModel().SelectedRow()) << step.name;
  }
}

TEST_F(WindowKeyboardTest, ClearingTheFilterBringsTheSelectedRowIntoSight) {
  Open();
  FilterBox& filter = *window->filterBar->filterBox;
  filter.setFocus();
  // Only the extra connection on port 250 matches, so exactly one row is left.
  QTest::keyClicks(&filter, "port:250");
  ASSERT_EQ(View().model()->rowCount(), 1);
  // Down in the box hands focus to the list and selects its single row.
  QTest::keyClick(&filter, Qt::Key_Down);  // to the list, on its one row
  ASSERT_TRUE(View().hasFocus());
  filter.setFocus();
  QTest::keyClick(&filter, Qt::Key_Escape);
  ASSERT_GT(View().model()->rowCount(), kExtraRows);
  // The selected row lies below the rows that fit in one viewport, so it can only be in sight if
  // the view scrolled to it.
  EXPECT_GT(SelectedPosition(), View().viewport()->height() / kViewRowHeight);
  EXPECT_TRUE(SelectedInSight());
}

TEST_F(WindowKeyboardTest, ShiftF10OpensTheMenuOfTheFocusedRow) {
  Open();
  View().setFocus();
  Press(Qt::Key_Down);
  Press(Qt::Key_F10, Qt::ShiftModifier);
  EXPECT_TRUE(window->rowMenu->isVisible());
  window->rowMenu->hide();
}

TEST_F(WindowKeyboardTest, CtrlAndADigitSortByThatColumn) {
  Open();
  View().setFocus();
  // Ctrl+2 picks the Protocol column; after sorting, the first row is a UDP one.
  Press(Qt::Key_2, Qt::ControlModifier);
  EXPECT_EQ(form->ViewModel().SortColumn(), Index(Column::Protocol));
  EXPECT_EQ(View().model()->index(0, Index(Column::Protocol)).data().toString(), "UDP");
}

TEST_F(WindowKeyboardTest, TheFocusedListMarksItsFocusedRow) {
  Open();
  View().setFocus();
  Press(Qt::Key_Down);
  Press(Qt::Key_Down);
  const QRect row = View().visualRect(View().currentIndex());
  // Grabs the row's pixels with and without list focus; the two images must differ.
  const QImage focused = View().viewport()->grab().toImage().copy(row);
  window->filterBar->filterBox->setFocus();
  ASSERT_FALSE(View().hasFocus());
  const QImage unfocused = View().viewport()->grab().toImage().copy(row);
  ASSERT_FALSE(focused.isNull());
  EXPECT_NE(focused, unfocused);
}

}  // namespace
}  // namespace halvane::testing_qt
