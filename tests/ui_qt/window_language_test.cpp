/*
 * Checks that making a WindowTranslations for a language before Open is enough to switch the
 * title, the row menu, an option box and the column captions. It also switches the buttons of a
 * plain QMessageBox. The windows are never shown, because only their texts are read.
 */
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include "ui/qt/bottom_panel.h"
#include "ui/qt/row_menu_popup.h"
#include "ui/qt/window_translations.h"
#include "ui_qt/window_fixture.h"

// The window in each language: the core's texts, the Qt window's own texts from halvane_en.qm,
// and Qt's own texts.

namespace halvane::testing_qt {
namespace {

using WindowLanguageTest = WindowTest;

// Separators are skipped, so the lists compare item texts only.
QStringList MenuTexts(const QMenu& menu) {
  QStringList texts;
  for (const QAction* item : menu.actions())
    if (!item->isSeparator())
      texts << item->text();
  return texts;
}

TEST_F(WindowLanguageTest, AnEnglishWindowSpeaksEnglishEverywhere) {
  // The translations object lives through the whole test and is made before Open, so every text
  // built by Open uses it.
  const WindowTranslations english(UiLanguage::English);
  Open(false);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Halvane V2.5 (Network Connection Viewer)"));
  EXPECT_EQ(MenuTexts(*window->rowMenu),
            QStringList({"Process Information", "&End Process", "Close Connection",
                         "Copy to Clipboard", "Locate File", "P&roperties"}));
  EXPECT_EQ(window->bottomPanel->Box(OptionBox::AutoRefresh)->text(),
            QStringLiteral("Auto refresh"));
  EXPECT_EQ(window->connectionView->model()
                ->headerData(Index(Column::RemotePort), Qt::Horizontal)
                .toString(),
            QStringLiteral("Remote Port"));
}

TEST_F(WindowLanguageTest, AChineseWindowHasQtsOwnButtonsInChineseToo) {
  const WindowTranslations chinese(UiLanguage::Chinese);
  Open(false);
  EXPECT_EQ(MenuTexts(*window->rowMenu), QStringList({"进程信息", "结束进程(&E)", "关闭连接",
                                                      "拷贝到剪贴板", "定位文件", "属性(&R)"}));
  // This box is built here rather than by the window, so its Yes button proves that Qt's own
  // translations are loaded. Checking only the prefix allows extra characters after the expected
  // text.
  QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Yes | QMessageBox::No);
  EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QStringLiteral("是")))
      << box.button(QMessageBox::Yes)->text().toStdString();
}

}  // namespace
}  // namespace halvane::testing_qt
