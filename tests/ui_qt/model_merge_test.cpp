/*
 * Checks that refreshing the connection view merges changes into the model as separate row
 * removals and insertions, never as a reset. The fixture's fake services are edited between
 * refreshes. ChangeConnections drops one TCP entry and adds a listener for a new process. Refresh
 * clicks the refresh button and waits for the refresh to settle. QAbstractItemModelTester checks
 * that the model's announcements match its contents, while signal spies count what was announced.
 */
#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QSignalSpy>

#include "ui_qt/window_fixture.h"
#include "view/column_table.h"

// A refresh that removes and adds rows says which rows went and where the new ones stand, so
// that the selection, the current index and assistive tools follow the rows they were on.

namespace halvane::testing_qt {
namespace {

class ModelMergeTest : public WindowTest {
 protected:
  // The firefox connection goes, an nginx listener comes.
  void ChangeConnections() {
    // PID 900 is registered with identity so that the new row's process has the name nginx.
    services->identity.AddProcess(900, "nginx", "/usr/sbin/nginx", "nginx", "nginx");
    auto& tcp = services->tables.tcp;
    // The second TCP entry is the firefox connection that this change removes.
    tcp.erase(tcp.begin() + 1);
    tcp.push_back(fakes::Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 900));
  }
  void Refresh() {
    window->bottomPanel->refreshButton->click();
    SettleRefresh();
  }
};

TEST_F(ModelMergeTest, GoneRowsAreRemovedAndNewRowsInsertedWhereTheyStand) {
  WithoutHighlight();
  Open();
  QAbstractItemModel* model = window->connectionView->model();
  // Fatal mode aborts on the first mismatch between the rows the model announces and the rows it
  // holds.
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  // firefox's row is taken before the refresh, because afterwards it has none.
  const int firefoxWas = RowOfProcess("firefox");
  // This index is held across the refresh and must still point at sshd once the rows around it
  // shift.
  const QPersistentModelIndex held(model->index(RowOfProcess("sshd"), Index(Column::Process)));
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(RowOfProcess("sshd"), Index(Column::LocalIp)));
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy reset(model, &QAbstractItemModel::modelReset);

  ChangeConnections();
  Refresh();

  ASSERT_EQ(removed.count(), 1);
  // rowsRemoved carries the parent, first row and last row. first == last == firefox's old row
  // means exactly one row went, in one block.
  EXPECT_EQ(removed[0][1].toInt(), firefoxWas);
  EXPECT_EQ(removed[0][2].toInt(), firefoxWas);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted[0][1].toInt(), RowOfProcess("nginx"));
  EXPECT_EQ(inserted[0][2].toInt(), RowOfProcess("nginx"));
  // A reset would invalidate every persistent index and the current index, which the checks below
  // rely on.
  EXPECT_EQ(reset.count(), 0);
  EXPECT_EQ(RowOfProcess("firefox"), -1);
  ASSERT_TRUE(held.isValid());
  EXPECT_EQ(held.data().toString(), "sshd");
  EXPECT_EQ(window->connectionView->selectionModel()->currentIndex().row(), RowOfProcess("sshd"));
}

TEST_F(ModelMergeTest, ARefreshThatChangesNothingAnnouncesNoRows) {
  Open();
  QAbstractItemModel* model = window->connectionView->model();
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy layouts(model, &QAbstractItemModel::layoutChanged);
  Refresh();
  EXPECT_EQ(removed.count(), 0);
  EXPECT_EQ(inserted.count(), 0);
  EXPECT_EQ(layouts.count(), 0);
  // Five is the number of rows the fixture starts with. The count stays the same when nothing
  // changed.
  EXPECT_EQ(model->rowCount(), 5);
}

TEST_F(ModelMergeTest, EveryRowGoneAndEveryRowNewStaysConsistent) {
  WithoutHighlight();
  Open();
  QAbstractItemModel* model = window->connectionView->model();
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto tcp = services->tables.tcp;
  const auto udp = services->tables.udp;
  // Emptying both tables and then restoring them removes every row and adds every row back, so
  // whole-range removals and insertions are exercised.
  services->tables.tcp.clear();
  services->tables.udp.clear();
  Refresh();
  EXPECT_EQ(model->rowCount(), 0);
  services->tables.tcp = tcp;
  services->tables.udp = udp;
  Refresh();
  EXPECT_EQ(model->rowCount(), 5);
  EXPECT_NE(RowOfProcess("firefox"), -1);
}

}  // namespace
}  // namespace halvane::testing_qt
