/*
 * Tests the main window just after Open. It covers the first snapshot's rows and cells, process
 * icons, the fixed sizes and positions of panels and buttons, and the counter sentence laid out
 * with no gaps. It also covers column widths and start visibility, tab order, the option box
 * placed beyond the right edge, and restoring and cascading the window's place on screen.
 * CrowdingOf looks for visible direct children of a panel that overlap each other or are cut. The
 * last test uses it in both languages at three widths.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "app/access_note_texts.h"
#include "text/ui_text.h"
#include "ui/qt/window_translations.h"
#include "ui_qt/window_fixture.h"
#include "view/column_table.h"
#include "view/columns.h"

namespace halvane::testing_qt {
namespace {

TEST_F(WindowTest, OpensAlreadyFilledFromTheFirstSnapshot) {
  // Not shown: OnCreate alone must have filled the list.
  Open(/*show=*/false);
  // The list is filled before the window is first shown.
  ASSERT_EQ(window->connectionView->model()->rowCount(), 5);
  const QStringList processes{Cell(0, Index(Column::Process)), Cell(1, Index(Column::Process)),
                              Cell(2, Index(Column::Process)), Cell(3, Index(Column::Process)),
                              Cell(4, Index(Column::Process))};
  // System appears twice because pid 4 owns one TCP and one UDP connection.
  EXPECT_EQ(processes, (QStringList{"avahi-daemon", "firefox", "sshd", "System", "System"}));
  const int firefox = RowOfProcess("firefox");
  EXPECT_EQ(Cell(firefox, Index(Column::Protocol)), "TCP");
  EXPECT_EQ(Cell(firefox, Index(Column::LocalIp)), "192.168.1.5");
  EXPECT_EQ(Cell(firefox, Index(Column::LocalPort)), "40000");
  EXPECT_EQ(Cell(firefox, Index(Column::RemoteIp)), "93.184.216.34");
  EXPECT_EQ(Cell(firefox, Index(Column::RemotePort)), "443");
  EXPECT_EQ(Cell(firefox, Index(Column::FilePath)), "/usr/lib/firefox/firefox");
  EXPECT_EQ(Cell(firefox, Index(Column::SecurityLevel)), QStringLiteral("未启用"));
  EXPECT_EQ(Cell(firefox, Index(Column::Manage)), "");
  EXPECT_EQ(window->topPanel->connectionCounter->text(), "5");
  // The program count comes from the controller and is not a fixed number, so it is only compared
  // with Counters() and required to be non-zero.
  EXPECT_EQ(window->topPanel->programCounter->text().toStdString(), form->Counters().programs);
  EXPECT_NE(window->topPanel->programCounter->text(), "0");
}

TEST_F(WindowTest, EveryProcessCellShowsAnIcon) {
  Open();
  for (int row = 0; row < window->connectionView->model()->rowCount(); ++row) {
    // Column 1 must carry a 16-by-16 pixmap on every row, and column 3 none.
    const QVariant icon = window->connectionView->model()->index(row, 1).data(Qt::DecorationRole);
    ASSERT_TRUE(icon.isValid()) << row;
    EXPECT_EQ(icon.value<QPixmap>().size(), QSize(16, 16));
    EXPECT_FALSE(window->connectionView->model()->index(row, 3).data(Qt::DecorationRole).isValid());
  }
}

TEST_F(WindowTest, HasTheLayoutsCaptionSizesAndPanels) {
  Open();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvane V2.5(网络连接查看器)"));
  // The minimum width equals the design width, so the window cannot be made narrower than 746.
  EXPECT_EQ(window->size(), QSize(746, 433));
  EXPECT_EQ(window->minimumSize(), QSize(746, 200));
  EXPECT_TRUE(window->IsTopmost());
  EXPECT_EQ(window->topPanel->height(), 34);
  EXPECT_EQ(window->bottomPanel->height(), 28);
  EXPECT_EQ(window->topPanel->palette().color(QPalette::Window), QColor(236, 245, 248));
  EXPECT_EQ(window->topPanel->helpButton->size(), QSize(74, 32));
  // right() is width minus one, so this puts the button flush with the panel's right edge.
  EXPECT_EQ(window->topPanel->homePageButton->geometry().right(), window->topPanel->width() - 1);
  EXPECT_LT(window->topPanel->updateButton->x(), window->topPanel->homePageButton->x());
  EXPECT_LT(window->topPanel->helpButton->x(), window->topPanel->updateButton->x());
  EXPECT_EQ(window->bottomPanel->alwaysTopBox->geometry(), QRect(282, 6, 182, 17));
  EXPECT_EQ(window->bottomPanel->endProcessButton->geometry(), QRect(633, 1, 110, 26));
  // At the design size this box starts at or beyond the window's right edge.
  EXPECT_GE(window->bottomPanel->showInfoBox->x(), window->width());
  EXPECT_EQ(window->connectionView->horizontalHeader()->height(), 20);
  EXPECT_EQ(window->connectionView->rowHeight(0), 22);
}

TEST_F(WindowTest, TheSentenceHasNoGapsAndMovesWithTheCounts) {
  Open();
  const TopPanel& top = *window->topPanel;
  // Zero means the labels touch; a positive value is a gap and a negative one an overlap.
  const auto gapAfter = [](const QLabel* left, const QLabel* right) {
    return right->x() - (left->x() + left->width());
  };
  EXPECT_EQ(gapAfter(top.sentenceStart, top.programCounter), 0);
  EXPECT_EQ(gapAfter(top.programCounter, top.sentenceMiddle), 0);
  EXPECT_EQ(gapAfter(top.sentenceMiddle, top.connectionCounter), 0);
  EXPECT_EQ(gapAfter(top.connectionCounter, top.sentenceEnd), 0);
  const int before = top.sentenceEnd->x();
  // A longer count widens its label. processEvents lets the layout run, so the end label moves
  // right and must still touch it.
  surface.SetNetCountText("12345");
  QApplication::processEvents();
  EXPECT_GT(top.sentenceEnd->x(), before);
  EXPECT_EQ(gapAfter(top.connectionCounter, top.sentenceEnd), 0);
}

TEST_F(WindowTest, ColumnsHaveTheirWidthsAndStartVisibility) {
  Open();
  for (const ColumnInfo& info : ViewColumns()) {
    EXPECT_EQ(window->connectionView->isColumnHidden(info.index), !info.visibleAtStart)
        << info.index;
    // The columns shown at the start have their widths; a hidden one keeps a width that fits its
    // caption for when it is shown.
    window->connectionView->setColumnHidden(info.index, false);
    const int width = window->connectionView->columnWidth(info.index);
    window->connectionView->setColumnHidden(info.index, !info.visibleAtStart);
    // Columns shown at start, and fixed columns, have exactly their table width. A hidden
    // resizable column may be wider, so that its caption fits.
    if (info.visibleAtStart || info.fixedWidth) {
      EXPECT_EQ(width, info.width) << info.index;
    } else {
      EXPECT_GE(width, info.width) << info.index;
    }
    // Only fixed columns may be narrower than their caption.
    if (!info.fixedWidth) {
      EXPECT_GE(width, window->connectionView->Header().CaptionFitWidth(info.index)) << info.index;
    }
  }
  // Only the Manage column is fixed; column 1 is checked as one the user can resize.
  EXPECT_EQ(window->connectionView->horizontalHeader()->sectionResizeMode(kManageColumn),
            QHeaderView::Fixed);
  EXPECT_EQ(window->connectionView->horizontalHeader()->sectionResizeMode(1),
            QHeaderView::Interactive);
}

TEST_F(WindowTest, TabOrderRunsFromTheViewThroughBothPanels) {
  Open();
  std::vector<QWidget*> expected{window->connectionView,
                                 window->topPanel->helpButton,
                                 window->topPanel->updateButton,
                                 window->topPanel->homePageButton,
                                 window->bottomPanel->refreshButton,
                                 window->bottomPanel->endProcessButton,
                                 window->bottomPanel->showLocalBox,
                                 window->bottomPanel->autoRefreshBox,
                                 window->bottomPanel->alwaysTopBox,
                                 window->filterBar->filterBox};
  // Tab moves focus only in the active window.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // The loop stops at the last pair, so the check does not cover wrapping from the filter box back
  // to the list.
  for (std::size_t i = 0; i + 1 < expected.size(); ++i) {
    // Focus is set directly at each step, so one wrong step does not spoil the ones after it.
    expected[i]->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), expected[i]) << i;
    QTest::keyClick(expected[i], Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), expected[i + 1]) << i;
  }
}

// At the design size the last option box lies beyond the window's right edge.
TEST_F(WindowTest, TabSkipsTheOptionBoxBeyondTheEdgeUntilTheWindowShowsIt) {
  Open();
  QCheckBox* box = window->bottomPanel->showInfoBox;
  // Precondition: the box really lies outside its panel at this size.
  ASSERT_FALSE(window->bottomPanel->rect().contains(box->geometry()));
  EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
  // Widening the window 40 pixels past the box's right edge brings it into view, and its focus
  // policy must then change.
  window->resize(box->geometry().right() + 40, window->height());
  QCoreApplication::processEvents();
  EXPECT_NE(box->focusPolicy(), Qt::NoFocus);
}

TEST_F(WindowTest, AKeptPlaceComesBackOnAScreenAndIsKeptAgain) {
  Open(/*show=*/false);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The kept width of 700 is below the minimum width, so the window comes back 746 wide at the
  // kept position, and CurrentPlace reports it that way.
  window->RestorePlace({{screen.x() + 10, screen.y() + 20, 700, 300}, false});
  EXPECT_EQ(window->geometry(), QRect(screen.x() + 10, screen.y() + 20, 746, 300));
  EXPECT_EQ(window->CurrentPlace(),
            (WindowPlace{{screen.x() + 10, screen.y() + 20, 746, 300}, false}));

  // A place far beyond any screen is pulled back inside the available area.
  window->RestorePlace({{screen.right() + 5000, screen.bottom() + 5000, 746, 433}, false});
  EXPECT_TRUE(screen.contains(window->geometry())) << window->geometry().x();
}

// A remote host's window opens a step below and right of the centre, not over the first window.
TEST_F(WindowTest, ACascadedWindowMovesOffTheCentreAndStaysOnTheScreen) {
  Open(/*show=*/false);
  // Centring first gives Cascade a known starting point.
  window->CentreOnScreen();
  const QPoint centred = window->pos();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  window->Cascade(1);
  const int rightmost = screen.x() + screen.width() - window->width();
  // One step moves 32 pixels right and down, with x capped at the rightmost fit. For example, on a
  // 1920-wide screen at x=0, a window centred at (587,300) goes to (619,332), while rightmost is
  // 1174.
  EXPECT_EQ(window->pos(), QPoint(std::min(centred.x() + 32, rightmost), centred.y() + 32));
  window->Cascade(1000);
  // Even a very large step keeps the whole window on the screen.
  EXPECT_TRUE(screen.contains(QRect(window->pos(), window->size())));
}

// The widgets of a panel the user sees, and where each needs more room than it has.
struct Crowding {
  QStringList overlaps;
  QStringList cut;
};

// Only direct children that are visible and have a non-empty geometry count. A label or button
// narrower than its size hint is cut, and so is any child that reaches outside the panel.
Crowding CrowdingOf(const QWidget& panel) {
  Crowding found;
  std::vector<const QWidget*> shown;
  for (const QWidget* child : panel.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!child->isVisible() || child->geometry().isEmpty())
      continue;
    shown.push_back(child);
    const bool text =
        qobject_cast<const QLabel*>(child) || qobject_cast<const QAbstractButton*>(child);
    const bool outside = !panel.rect().contains(child->geometry());
    if ((text && child->width() < child->sizeHint().width()) || outside)
      found.cut << child->objectName() + QStringLiteral("/") + child->metaObject()->className();
  }
  // Every pair of counted children is tested once for intersection.
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->geometry().intersects(shown[j]->geometry()))
        found.overlaps << QStringLiteral("%1 over %2")
                              .arg(shown[i]->metaObject()->className(),
                                   shown[j]->metaObject()->className());
  return found;
}

// With a filter and the access note, in either language, at the usual width and wider, nothing
// in the top panel or the filter bar covers another control or is cut.
TEST_F(WindowTest, NothingAtTheTopIsCutOrCoveredInEitherLanguage) {
  // Each language opens a fresh window, so every text is built under that language's translations.
  for (const UiLanguage language : {UiLanguage::Chinese, UiLanguage::English}) {
    const WindowTranslations translations(language);
    Open();
    // A long count, the access note and a two-term filter fill the panels as far as the test can.
    surface.SetNetCountText("46485");
    surface.ShowAccessNote(Tr(kOwnViewNote), Tr(kOwnViewExplanation));
    window->filterBar->filterBox->setText(QStringLiteral("port:22 proc:sshd"));
    for (const int width : {746, 1280, 2560}) {
      window->resize(width, window->height());
      QCoreApplication::processEvents();
      for (const QWidget* panel :
           {static_cast<QWidget*>(window->topPanel), static_cast<QWidget*>(window->filterBar)}) {
        const Crowding crowding = CrowdingOf(*panel);
        EXPECT_TRUE(crowding.overlaps.isEmpty())
            << width << " " << crowding.overlaps.join(", ").toStdString();
        EXPECT_TRUE(crowding.cut.isEmpty())
            << width << " " << crowding.cut.join(", ").toStdString();
      }
    }
    // The window is reset before the form, since it was built over *form, so the next Open starts
    // clean.
    window.reset();
    form.reset();
  }
}

}  // namespace
}  // namespace halvane::testing_qt
