/*
 * Checks that process texts which hold markup tags, escape bytes and line breaks reach the user
 * literally and on one line: in the table cells, in the cell tooltip, in the details dialog labels
 * and in an error box. The fixture adds one process carrying every such text, plus a connection
 * owned by it. Each test opens the window, finds that row by its shown name and inspects one
 * surface. The last test needs no window and reads a real message box instead.
 */
#include <QMessageBox>
#include <QPointer>
#include <QToolTip>

#include "ui_qt/shown_text.h"
#include "ui_qt/window_fixture.h"
#include "view/column_table.h"

namespace halvane::testing_qt {
namespace {

// A program whose every text tries to be markup or to break a line.
const std::string kName = "<h1><font color=red>FAKE\nsshd";
const std::string kPath = "/opt/<i>x</i>\n/bin";
const std::string kDescription = "<b>server</b>\r\nline";
const std::string kCompany = "Co\x1b[31m&amp;";
// The name as the cell shows it, with the line break written as a backslash and n. RowOfProcess
// compares against this form, so kName would find no row.
const QString kShownName = QStringLiteral("<h1><font color=red>FAKE\\nsshd");

class SystemTextWindowTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Pid 666 is what ties the connection added next to this process, so the process gets a row.
    services->identity.AddProcess(666, kName, kPath, kDescription, kCompany);
    services->tables.tcp.push_back(fakes::Tcp(5, "10.0.0.7", 41000, "10.0.0.9", 443, 666));
  }

  // Returns -1 when the row is not shown, which the ASSERT_GE in each test catches.
  int HostileRow() const { return RowOfProcess(kShownName); }
};

TEST_F(SystemTextWindowTest, TheCellShowsTheNameOnOneLineWithItsEscapes) {
  Open();
  const int row = HostileRow();
  ASSERT_GE(row, 0);
  EXPECT_EQ(Cell(row, Index(Column::FilePath)), QStringLiteral("/opt/<i>x</i>\\n/bin"));
  EXPECT_EQ(Cell(row, Index(Column::Company)), QStringLiteral("Co\\x1b[31m&amp;"));
}

TEST_F(SystemTextWindowTest, TheCellTooltipShowsMarkupLiterallyOnOneLine) {
  Open();
  const int row = HostileRow();
  ASSERT_GE(row, 0);
  // Column 1 is narrowed to 40 pixels before the tooltip is asked for.
  window->connectionView->setColumnWidth(1, 40);
  const QPoint at = CellCentre(row, Index(Column::Process));
  // A ToolTip help event sent to the viewport stands in for hovering. The global point tells Qt
  // where to place the tip.
  QHelpEvent help(QEvent::ToolTip, at, window->connectionView->viewport()->mapToGlobal(at));
  QApplication::sendEvent(window->connectionView->viewport(), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  // If the tip were read as rich text, its tags would disappear and this comparison would fail.
  EXPECT_EQ(ReadAsQtShowsIt(QToolTip::text()), kShownName);
  // Hidden here so the tooltip stays out of later tests.
  QToolTip::hideText();
}

TEST_F(SystemTextWindowTest, TheDetailsDialogShowsEveryTextLiterallyAndLocatesTheRealPath) {
  Open();
  const int row = HostileRow();
  ASSERT_GE(row, 0);
  // The right click selects the row for the details item; the menu it opens is then closed.
  QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {},
                    CellCentre(row, Index(Column::LocalIp)));
  window->rowMenu->hide();
  // ScriptedSurface runs this from a zero timer inside the dialog's modal loop, so the lambda must
  // end by clicking OK.
  surface.whileDetailsOpen = [&](DetailsDialog& dialog) {
    const struct {
      QLabel* label;
      QString shown;
    } labels[] = {
        {dialog.ProgramName, kShownName},
        {dialog.ProgramDescription, QStringLiteral("<b>server</b>\\r\\nline  ")},
        {dialog.ProcessId, QStringLiteral("PID:666")},
        {dialog.CompanyName, QStringLiteral("Co\\x1b[31m&amp; ")},
    };
    // PlainText keeps tags visible. A height under two font lines shows that no break was
    // rendered.
    for (const auto& [label, shown] : labels) {
      EXPECT_EQ(label->textFormat(), Qt::PlainText) << shown.toStdString();
      EXPECT_EQ(label->text(), shown);
      EXPECT_LT(label->height(), 2 * label->fontMetrics().height()) << shown.toStdString();
    }
    EXPECT_EQ(dialog.ProgramPath->text(), QStringLiteral("/opt/<i>x</i>\\n/bin"));
    // Locate must receive kPath, the real path with its newline and tags, not the escaped form
    // shown in the label.
    QTest::mouseClick(dialog.LocateLink, Qt::LeftButton);
    dialog.okButton->click();
  };

  // Returns only after the callback has closed the dialog.
  window->rowMenu->detailsItem->trigger();

  ASSERT_EQ(surface.dialogsMade, 1);
  EXPECT_EQ(services->commands, std::vector<std::string>{"locate " + kPath});
}

// An unbound surface opens a real QMessageBox. The zero timer fires inside its modal loop, finds
// the visible box, records its format and text, and accepts it so ShowError returns.
TEST(SystemTextMessageBox, ShowsItsTextLiterally) {
  QtWindowSurface unbound;
  Qt::TextFormat format = Qt::AutoText;
  QString shown;
  QTimer::singleShot(0, [&] {
    for (QWidget* window : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(window);
      if (box == nullptr || !box->isVisible())
        continue;
      format = box->textFormat();
      shown = box->text();
      box->accept();
    }
  });
  unbound.ShowError("<h1>cannot read</h1> /opt/<i>x</i>");
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(shown, QStringLiteral("<h1>cannot read</h1> /opt/<i>x</i>"));
}

}  // namespace
}  // namespace halvane::testing_qt
