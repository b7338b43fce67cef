/*
 * Checks the refresh cycle, in which the connection tables are read on a worker thread and the
 * result is then merged on the UI thread. threads->Wait ends only the read, and SettleRefresh runs
 * the merge. Between the two, the refresh button and the timer stay off. The tests cover a timer
 * tick arriving during a read, a window closed during a read, and how a closed row kept by the
 * highlight looks when selected.
 */
#include <algorithm>

#include "ui/qt/window_style.h"
#include "ui_qt/window_fixture.h"
#include "view/column_table.h"
#include "view/row_tint.h"

namespace halvane::testing_qt {
namespace {

using WindowRefreshTest = WindowTest;

TEST_F(WindowRefreshTest, TheButtonAndTimerWaitForTheMergeOfAReadOnAnotherThread) {
  // Highlight=0 makes the vanished loopback row drop out instead of staying as a closed row, so
  // the count falls from 5 to 4.
  WriteText(SettingsFile(), "[Set]\nAutoRefresh=1\nHighlight=0\n");
  Open();
  services->tables.tcp.pop_back();  // the loopback connection has gone

  window->bottomPanel->refreshButton->click();
  EXPECT_FALSE(window->bottomPanel->refreshButton->isEnabled());
  EXPECT_FALSE(window->refreshTimer->isActive());
  threads->Wait();
  // The read has finished, but its merge is still posted to the UI thread. The rows and the button
  // therefore still show the state from before.
  EXPECT_FALSE(window->bottomPanel->refreshButton->isEnabled());  // the merge has not run yet
  EXPECT_EQ(window->connectionView->model()->rowCount(), 5);

  SettleRefresh();
  EXPECT_EQ(window->connectionView->model()->rowCount(), 4);
  EXPECT_EQ(window->topPanel->connectionCounter->text(), "4");
  EXPECT_TRUE(window->bottomPanel->refreshButton->isEnabled());
  EXPECT_TRUE(window->refreshTimer->isActive());
  EXPECT_TRUE(surface.errors.empty());
}

TEST_F(WindowRefreshTest, ATickDuringTheReadRefreshesOnceMoreAfterIt) {
  Open();
  const auto snapshots = [&] {
    const auto& calls = services->identity.log;
    return std::count(calls.begin(), calls.end(), "snapshot");
  };
  const auto before = snapshots();
  window->bottomPanel->refreshButton->click();
  // A tick that arrives while a read runs is held rather than dropped: once the first read is
  // merged, a second one follows, which makes two snapshots in all.
  form->HandleEvent([&] { form->OnRefreshTimer(); });  // as the timer's tick is delivered

  SettleRefresh();
  EXPECT_FALSE(form->Refresh().RunningOrReleasing());
  EXPECT_EQ(snapshots(), before + 2);  // one read after the other
  EXPECT_TRUE(window->bottomPanel->refreshButton->isEnabled());
  EXPECT_EQ(window->connectionView->model()->rowCount(), 5);
}

TEST_F(WindowRefreshTest, ClosingTheWindowDuringAReadLeavesTheReadToEndUnseen) {
  Open();
  window->bottomPanel->refreshButton->click();
  window->hide();
  form->OnClose();
  window.reset();
  // The form is reset after the window.
  form.reset();  // joins the read; its completion finds the form gone
  // Delivers the completion that the read posted. With the form gone, it must report no error.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
  EXPECT_TRUE(surface.errors.empty());
}

// A closed connection kept by the highlight stays told apart from a live one when selected.
TEST_F(WindowRefreshTest, ASelectedClosedRowLooksUnlikeASelectedLiveRow) {
  Open();
  services->tables.tcp.pop_back();  // the loopback connection has gone, its row stays closed
  window->bottomPanel->refreshButton->click();
  SettleRefresh();
  ConnectionView& view = *window->connectionView;
  int closed = -1;
  // Looks for the row whose tint is Closed: the loopback row that the default highlight keeps
  // after its connection has gone.
  for (int row = 0; row < view.model()->rowCount(); ++row) {
    if (static_cast<RowTint>(
            view.model()->index(row, 0).data(ConnectionTableModel::TintRole).toInt()) ==
        RowTint::Closed)
      closed = row;
  }
  ASSERT_GE(closed, 0);
  const auto backgroundWhenSelected = [&](int row) {
    // Selects the row through the view model, then syncs the view. The pixel is sampled near the
    // top-right corner of the Protocol cell, clear of its text.
    form->ViewModel().SelectRow(form->Shown().RowAt(static_cast<std::size_t>(row)));
    view.SyncFromModel();
    const QRect cell = view.visualRect(view.model()->index(row, Index(Column::Protocol)));
    return view.viewport()->grab().toImage().pixelColor(cell.right() - 3, cell.top() + 2);
  };
  const QColor closedColour = backgroundWhenSelected(closed);
  // The live row compared is row 0, or row 1 when row 0 is the closed one.
  const QColor liveColour = backgroundWhenSelected(closed == 0 ? 1 : 0);
  EXPECT_EQ(liveColour, kSelectionColor);
  EXPECT_NE(closedColour, liveColour);
}

}  // namespace
}  // namespace halvane::testing_qt
