/*
 * Checks that sorting the connection view by clicking a column caption reorders rows through
 * layout changes, never through removals or insertions. Persistent indexes and the current index
 * must follow their rows, and the view model's focused row must agree with the view.
 */
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "ui_qt/window_fixture.h"
#include "view/column_table.h"

// A sort moves the rows: the model says so, and indexes held across it follow their rows.

namespace halvane::testing_qt {
namespace {

class ModelSortTest : public WindowTest {
 protected:
  // Clicking the header's viewport at the caption's centre sorts the view the way a user's click
  // does.
  void ClickCaption(Column column) {
    QTest::mouseClick(window->connectionView->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      CaptionCentre(Index(column)));
  }
};

TEST_F(ModelSortTest, PersistentIndexFollowsItsRowThroughASort) {
  Open();
  QAbstractItemModel* model = window->connectionView->model();
  const QPersistentModelIndex held(model->index(RowOfProcess("sshd"), Index(Column::Process)));
  QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);

  ClickCaption(Column::Process);
  ASSERT_TRUE(held.isValid());
  EXPECT_EQ(held.row(), RowOfProcess("sshd"));
  EXPECT_EQ(held.data().toString(), "sshd");
  // At least one layout change is required rather than exactly one, so extra announcements are
  // allowed.
  EXPECT_GE(layouts.count(), 1);
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(removed.count(), 0);

  // A second sort by another column checks that the held index survives later sorts too.
  ClickCaption(Column::Protocol);
  EXPECT_EQ(held.row(), RowOfProcess("sshd"));
  EXPECT_EQ(held.data().toString(), "sshd");
}

TEST_F(ModelSortTest, CurrentIndexStaysOnTheFocusedRowThroughASort) {
  Open();
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(RowOfProcess("firefox"), Index(Column::LocalIp)));
  ClickCaption(Column::Process);
  EXPECT_EQ(window->connectionView->selectionModel()->currentIndex().row(),
            RowOfProcess("firefox"));
  // RowAt maps firefox's view row to the view model's row, which must be the one the view model
  // holds as focused.
  EXPECT_EQ(form->ViewModel().FocusedRow(),
            form->ViewModel().RowAt(static_cast<std::size_t>(RowOfProcess("firefox"))));
}

}  // namespace
}  // namespace halvane::testing_qt
