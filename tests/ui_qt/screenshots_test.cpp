#include <QApplication>
#include <QDir>
#include <QScreen>

#include "app/access_note_texts.h"
#include "text/ui_text.h"
#include "ui/qt/window_style.h"
#include "ui/qt/window_translations.h"
#include "ui_qt/window_fixture.h"
#include "view/column_table.h"

// Pictures of the window for a person to look at: the main window with a filter and the access
// note, and the details dialog with its further details open, in each language, over a light and
// a dark desktop. Runs only with HALVANE_SCREENSHOT_DIR set; QT_SCALE_FACTOR gives other scales.

namespace halvane::testing_qt {
namespace {

struct Scene {
  UiLanguage language;
  bool darkDesktop;
  const char* name;
};

class ScreenshotTest : public WindowTest, public ::testing::WithParamInterface<Scene> {
 protected:
  void SetUp() override {
    folder_ = qEnvironmentVariable("HALVANE_SCREENSHOT_DIR");
    // GTEST_SKIP returns from SetUp, so WindowTest::SetUp is never reached for a skipped test.
    if (folder_.isEmpty())
      GTEST_SKIP() << "HALVANE_SCREENSHOT_DIR is not set";
    WindowTest::SetUp();
    for (int port = 1; port <= 40; ++port)
      services->tables.tcp.push_back(
          fakes::Tcp(5, "10.0.0.1", static_cast<std::uint16_t>(port), "10.0.0.2", 443, 1500));
  }
  void TearDown() override {
    // A skipped test never changed the palette, so only a test that ran puts it back.
    if (!folder_.isEmpty())
      QApplication::setPalette(desktop_);
    WindowTest::TearDown();
  }
  void Save(QWidget* widget, const QString& what) const {
    const QString scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1"));
    // With QT_SCALE_FACTOR unset, the main window in the zh-dark scene is saved as
    // main-zh-dark-x1.png.
    const QString file =
        QStringLiteral("%1-%2-x%3.png").arg(what, QString::fromLatin1(GetParam().name), scale);
    widget->grab().save(QDir(folder_).filePath(file));
  }

  QString folder_;
  // The palette is captured when the fixture is built, before any scene changes it.
  const QPalette desktop_ = QApplication::palette();
};

TEST_P(ScreenshotTest, MainWindowAndDetails) {
  const WindowTranslations language(GetParam().language);
  if (GetParam().darkDesktop) {
    // QPalette(button, window) takes a light button colour and a dark window colour and derives
    // the other roles from them. Base and Text are then set explicitly.
    QPalette dark(QColor(239, 240, 241), QColor(49, 54, 59));
    dark.setColor(QPalette::Base, QColor(35, 38, 41));
    dark.setColor(QPalette::Text, QColor(239, 240, 241));
    QApplication::setPalette(dark);
  }
  UseLightPalette();
  Open();
  surface.ShowAccessNote(Tr(kOwnViewNote), Tr(kOwnViewExplanation));
  window->filterBar->filterBox->setText(QStringLiteral("ip:10.0.0.2"));
  // The 50 ms wait lets pending events, such as the filter's update, run before the grab.
  QTest::qWait(50);
  Save(window.get(), QStringLiteral("main"));

  const int row = RowOfProcess("sshd");
  QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {},
                    CellCentre(row, Index(Column::LocalIp)));
  Save(window->rowMenu, QStringLiteral("menu"));
  window->rowMenu->hide();
  surface.whileDetailsOpen = [&](DetailsDialog& dialog) {
    // moreButton is null when the dialog has no further details. Otherwise it is checked so that
    // the picture shows them open.
    if (dialog.moreButton != nullptr)
      dialog.moreButton->setChecked(true);
    QTest::qWait(50);
    Save(&dialog, QStringLiteral("details"));
    dialog.okButton->click();
  };
  window->rowMenu->detailsItem->trigger();
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenshotTest,
                         ::testing::Values(Scene{UiLanguage::Chinese, false, "zh-light"},
                                           Scene{UiLanguage::Chinese, true, "zh-dark"},
                                           Scene{UiLanguage::English, false, "en-light"},
                                           Scene{UiLanguage::English, true, "en-dark"}),
                         [](const auto& scene) {
                           // "zh-light" becomes "zh_light", because gtest allows only letters,
                           // digits and underscores in parameter names.
                           return std::string(scene.param.name).replace(2, 1, "_");
                         });

}  // namespace
}  // namespace halvane::testing_qt
