/*
 * Drives the row context menu and the details dialog in a window built by the fixture. The
 * fixture's fake services record each command as text, and its surface records the questions
 * asked, the dialogs made and any errors. A right click focuses a row and prepares the menu, and
 * the menu items act on that row. The End process button and a double click also follow the last
 * preparation. The dialog tests check its layout, tab order and icon picture, and that each way of
 * closing frees it.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include "app/app_urls.h"
#include "ui_qt/window_fixture.h"
#include "view/column_table.h"

namespace halvane::testing_qt {
namespace {

// The next control that the Tab key moves to.
QWidget* NextTabStop(QWidget* from) {
  // Walks the focus chain once around and stops on coming back to the start.
  for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain()) {
    // Only a control that takes Tab focus and is both enabled and visible counts as a stop.
    if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible())
      return next;
  }
  // With no other Tab stop, the start is returned.
  return from;
}

class RowCommandsWindowTest : public WindowTest {
 protected:
  // A right click on the process's row: the row focused, the menu prepared and shown.
  void OpenMenuOn(const QString& process) {
    const int row = RowOfProcess(process);
    // RowOfProcess gives -1 for an unknown process. The assert stops the test before it clicks a
    // wrong spot.
    ASSERT_GE(row, 0) << process.toStdString();
    QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {},
                      CellCentre(row, Index(Column::LocalIp)));
    // The tests below rely on this click both focusing the row and preparing the menu.
    ASSERT_TRUE(window->rowMenu->isVisible());
  }

  void Choose(QAction* item) {
    // The menu is hidden as a click on an item would hide it, then the item's action runs on the
    // row that the right click prepared.
    window->rowMenu->hide();
    item->trigger();
  }

  void DoubleClick(const QString& process) {
    const int row = RowOfProcess(process);
    ASSERT_GE(row, 0);
    QTest::mouseDClick(window->connectionView->viewport(), Qt::LeftButton, {},
                       CellCentre(row, Index(Column::LocalIp)));
  }
};

TEST_F(RowCommandsWindowTest, CopyPutsTheReportOnTheClipboard) {
  Open();
  QClipboard* clipboard = QGuiApplication::clipboard();
  clipboard->setText(QStringLiteral("before"));
  OpenMenuOn("firefox");

  Choose(window->rowMenu->copyItem);

  const std::string separator("―――――――――――――――――――――――");
  // The report's lines end in CRLF, and the separator line opens and closes it.
  const std::string expected =
      separator + "\r\n程序名称:firefox\r\n程序说明:Firefox\r\n路径:/usr/lib/firefox/firefox\r\n" +
      "PID:1500\r\n网络协议:TCP\r\n本机地址:192.168.1.5\r\n本地端口:40000\r\n" +
      "目标地址:93.184.216.34\r\n目标端口:443\r\n状态:已建立\r\n生成:Halvane\r\n主页:" +
      DefaultHomeUrl() + "\r\n" + separator + "\r\n";
  EXPECT_EQ(clipboard->text().toStdString(), expected);
}

TEST_F(RowCommandsWindowTest, TheMenuItemsRunTheirCommandsOnTheFocusedRow) {
  Open();
  OpenMenuOn("firefox");
  Choose(window->rowMenu->locateItem);
  Choose(window->rowMenu->propertiesItem);
  Choose(window->rowMenu->endProcessItem);
  // Commands are recorded in the order chosen, each with the focused row's path, and the end
  // command also with its PID.
  EXPECT_EQ(services->commands, (std::vector<std::string>{"locate /usr/lib/firefox/firefox",
                                                          "properties /usr/lib/firefox/firefox",
                                                          "end 1500 /usr/lib/firefox/firefox"}));
  // firefox is not a system process, so nothing is asked before ending it.
  EXPECT_TRUE(surface.questions.empty());
}

TEST_F(RowCommandsWindowTest, ASystemProgramAsksFirstAndNoEndsNothing) {
  Open();
  OpenMenuOn("sshd");
  // The surface will answer No to the confirmation.
  surface.answerYes = false;
  Choose(window->rowMenu->endProcessItem);
  EXPECT_EQ(surface.questions,
            (std::vector<std::string>{"这是系统进程，结束该进程可能引起系统无法运行，仍要结束?"}));
  EXPECT_TRUE(services->commands.empty());
}

TEST_F(RowCommandsWindowTest, TheEndProcessButtonFollowsTheLastMenuPreparation) {
  Open();
  OpenMenuOn("System");
  window->rowMenu->hide();
  // The left click moves focus to firefox but does not prepare the menu. The button still follows
  // the System preparation, so no command is recorded.
  QTest::mouseClick(window->connectionView->viewport(), Qt::LeftButton, {},
                    CellCentre(RowOfProcess("firefox"), 4));
  window->bottomPanel->endProcessButton->click();
  EXPECT_TRUE(services->commands.empty());

  OpenMenuOn("firefox");
  window->rowMenu->hide();
  // Once the menu has been prepared on firefox, the same button ends firefox.
  window->bottomPanel->endProcessButton->click();
  EXPECT_EQ(services->commands, (std::vector<std::string>{"end 1500 /usr/lib/firefox/firefox"}));
}

TEST_F(RowCommandsWindowTest, ADoubleClickShowsTheDetailsUnlessTheMenuWasLastPathless) {
  Open();
  DoubleClick("firefox");
  EXPECT_EQ(surface.dialogsMade, 1);

  OpenMenuOn("avahi-daemon");  // no program file: the items go disabled
  window->rowMenu->hide();
  DoubleClick("firefox");
  // The count stays at 1: after a preparation without a program file, a double click opens no
  // details.
  EXPECT_EQ(surface.dialogsMade, 1);

  OpenMenuOn("sshd");
  window->rowMenu->hide();
  DoubleClick("sshd");
  // Preparing on a row that has a path makes double clicks open details again.
  EXPECT_EQ(surface.dialogsMade, 2);
}

TEST_F(RowCommandsWindowTest, TheDetailsDialogHasItsLayout) {
  Open();
  OpenMenuOn("sshd");
  QPointer<DetailsDialog> seen;
  // The callback runs while the modal dialog is open and closes it with OK at the end, so the
  // checks after Choose see it closed.
  surface.whileDetailsOpen = [&](DetailsDialog& dialog) {
    seen = &dialog;
    EXPECT_TRUE(dialog.isModal());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
    EXPECT_EQ(dialog.parentWidget(), window.get());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("进程详细信息"));
    EXPECT_EQ(dialog.size(), QSize(425, 237));
    // Equal minimum and maximum sizes fix the dialog at 425×237.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

    EXPECT_EQ(dialog.contentPanel->geometry(), QRect(0, 0, 425, 237));
    EXPECT_EQ(dialog.contentPanel->palette().color(QPalette::Window), QColor(236, 245, 248));
    EXPECT_EQ(dialog.IconPicture->geometry(), QRect(16, 16, 32, 32));
    EXPECT_EQ(dialog.ProgramName->pos(), QPoint(80, 16));
    EXPECT_EQ(dialog.ProgramName->text(), "sshd");
    EXPECT_TRUE(dialog.ProgramName->font().bold());
    EXPECT_EQ(dialog.ProgramName->size(), dialog.ProgramName->sizeHint());  // sized to its text
    EXPECT_EQ(dialog.ProgramDescription->pos(), QPoint(80, 45));
    EXPECT_EQ(dialog.ProgramDescription->text(), "OpenSSH server  ");
    EXPECT_FALSE(dialog.ProgramDescription->isEnabled());
    EXPECT_EQ(dialog.ProcessId->pos(), QPoint(80, 69));
    EXPECT_EQ(dialog.ProcessId->text(), "PID:812");
    EXPECT_EQ(dialog.CompanyName->pos(), QPoint(80, 91));
    EXPECT_EQ(dialog.CompanyName->text(), "OpenBSD ");
    EXPECT_EQ(dialog.Shape1->geometry(), QRect(8, 114, 409, 1));
    EXPECT_EQ(dialog.Shape1->palette().color(QPalette::Window), QColor(196, 211, 219));
    EXPECT_EQ(dialog.pathCaption->geometry(), QRect(10, 121, 54, 14));
    EXPECT_EQ(dialog.pathCaption->text(), QStringLiteral("文件路径: "));
    EXPECT_EQ(dialog.ProgramPath->geometry(), QRect(8, 140, 409, 20));
    EXPECT_TRUE(dialog.ProgramPath->isReadOnly());
    EXPECT_EQ(dialog.ProgramPath->text(), "/usr/sbin/sshd");
    EXPECT_EQ(dialog.LocateLink->geometry(), QRect(12, 179, 48, 14));
    EXPECT_EQ(dialog.LocateLink->text(), QStringLiteral("定位文件"));
    EXPECT_TRUE(dialog.LocateLink->font().underline());
    EXPECT_EQ(dialog.LocateLink->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(dialog.LocateLink->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(dialog.Shape2->geometry(), QRect(8, 198, 409, 1));
    EXPECT_EQ(dialog.okButton->geometry(), QRect(321, 202, 97, 26));
    EXPECT_EQ(dialog.okButton->text(), QStringLiteral("确定"));
    EXPECT_EQ(dialog.okButton->Colours().face, QColor(209, 218, 238));
    EXPECT_EQ(dialog.okButton->Colours().highlight, QColor(106, 141, 244));
    EXPECT_EQ(dialog.okButton->Colours().hotTrack, QColor(255, 199, 60));
    // Tab order: okButton first, then the path, then the toggle of the further details.
    EXPECT_EQ(dialog.focusWidget(), dialog.okButton);
    EXPECT_EQ(NextTabStop(dialog.okButton), dialog.ProgramPath);
    ASSERT_NE(dialog.moreButton, nullptr);  // the row's connection is always there
    EXPECT_EQ(NextTabStop(dialog.ProgramPath), dialog.moreButton);
    EXPECT_EQ(NextTabStop(dialog.moreButton), dialog.okButton);
    // The program icon lies at (1, 1) of the otherwise transparent picture.
    const QImage picture = dialog.Picture().toImage();
    EXPECT_EQ(picture.size(), QSize(32, 32));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
    int drawn = 0;
    for (int y = 1; y < 32; ++y)
      for (int x = 1; x < 32; ++x)
        drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
    EXPECT_GT(drawn, 0);
    for (int i = 0; i < 32; ++i) {
      EXPECT_EQ(qAlpha(picture.pixel(0, i)), 0);
      EXPECT_EQ(qAlpha(picture.pixel(i, 0)), 0);
    }
    dialog.okButton->click();
  };

  Choose(window->rowMenu->detailsItem);

  EXPECT_EQ(surface.dialogsMade, 1);
  // A QPointer goes null when its object is deleted, so this shows that closing deleted the
  // dialog.
  EXPECT_TRUE(seen.isNull()) << "closing did not free the dialog";
}

TEST_F(RowCommandsWindowTest, TheFrameCloseButtonAndEscAlsoCloseAndFreeTheDialog) {
  Open();
  // The three closers are the frame's close, Esc sent to the dialog, and Esc sent to the focused
  // OK button.
  const std::function<void(DetailsDialog&)> closers[] = {
      [](DetailsDialog& dialog) { dialog.close(); },
      [](DetailsDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); },
      [](DetailsDialog& dialog) {
        dialog.okButton->setFocus();
        QTest::keyClick(dialog.okButton, Qt::Key_Escape);
      },
  };
  int made = 0;
  for (const auto& closeIt : closers) {
    OpenMenuOn("sshd");
    QPointer<DetailsDialog> seen;
    surface.whileDetailsOpen = [&](DetailsDialog& dialog) {
      seen = &dialog;
      closeIt(dialog);
      // If a closer failed, the failure is reported and the dialog is closed anyway, so that
      // Choose returns and the loop goes on.
      if (dialog.isVisible()) {
        ADD_FAILURE() << "still open";
        dialog.close();
      }
    };

    Choose(window->rowMenu->detailsItem);

    // Each round must make exactly one more dialog than the round before.
    EXPECT_EQ(surface.dialogsMade, ++made);
    EXPECT_TRUE(seen.isNull());
  }
  // The surface must have reported no error over all three rounds.
  EXPECT_TRUE(surface.errors.empty());
}

TEST_F(RowCommandsWindowTest, TheLocateLinkShowsTheFileInTheFileManager) {
  Open();
  OpenMenuOn("firefox");
  surface.whileDetailsOpen = [&](DetailsDialog& dialog) {
    // A click at (5, 5) lands inside the link. The locate command is recorded with firefox's path.
    QTest::mouseClick(dialog.LocateLink, Qt::LeftButton, {}, QPoint(5, 5));
    dialog.okButton->click();
  };

  Choose(window->rowMenu->detailsItem);

  EXPECT_EQ(services->commands, (std::vector<std::string>{"locate /usr/lib/firefox/firefox"}));
}

}  // namespace
}  // namespace halvane::testing_qt
