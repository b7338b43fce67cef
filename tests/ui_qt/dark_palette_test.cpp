/*
 * Checks how the main window and the details dialog look when the desktop hands out a dark
 * palette. The helpers turn widget pictures into numbers: TextPixels counts the pixels that
 * contrast enough with an area's most common colour, and DifferentPixels compares two pictures
 * pixel by pixel. The tests switch to DarkPalette after opening and require each caption to stay
 * readable and the fixed-colour parts to match their light-palette pictures exactly. The last test
 * applies the dark palette and then the program's light one before opening. TearDown restores the
 * palette captured when the fixture was built.
 */
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "app/access_note_texts.h"
#include "ui/qt/window_style.h"
#include "ui_qt/window_fixture.h"
#include "view/colour_contrast.h"
#include "view/column_table.h"

namespace halvane::testing_qt {
namespace {

// A dark desktop palette as dark themes give it: light texts on dark surfaces.
QPalette DarkPalette() {
  const QColor window(49, 54, 59);
  const QColor text(239, 240, 241);
  const QColor base(35, 38, 41);
  // QPalette's constructor takes windowText, button, light, dark, mid, text, brightText, base and
  // window in that order, so the window colour also serves as the button colour.
  QPalette dark(text, window, window.lighter(130), window.darker(130), window.darker(110), text,
                Qt::white, base, window);
  dark.setColor(QPalette::ButtonText, text);
  dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
  dark.setColor(QPalette::HighlightedText, text);
  dark.setColor(QPalette::Link, QColor(41, 128, 185));
  dark.setColor(QPalette::ToolTipBase, window);
  dark.setColor(QPalette::ToolTipText, text);
  // Disabled texts turn grey as well, so disabled controls get dark-theme colours too.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    dark.setColor(QPalette::Disabled, role, QColor(110, 110, 110));
  return dark;
}

TintColour Rgb(QRgb colour) {
  // Alpha is dropped; only the three colour channels reach the contrast functions.
  return {static_cast<std::uint8_t>(qRed(colour)), static_cast<std::uint8_t>(qGreen(colour)),
          static_cast<std::uint8_t>(qBlue(colour))};
}

double Luminance(QRgb colour) {
  return RelativeLuminance(Rgb(colour));
}

double Contrast(QRgb a, QRgb b) {
  return ContrastRatio(Rgb(a), Rgb(b));
}

QRgb MostCommonColour(const QImage& image) {
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y) | 0xFF000000u];
  // Dereferencing a QHash iterator gives its count, so max_element compares counts and key()
  // returns the colour; on a tie the first in hash order wins.
  return std::max_element(counts.begin(), counts.end()).key();
}

// Pixels that stand out from the area's background as readable text does.
int TextPixels(const QImage& area) {
  // A pixel counts when its contrast ratio with the background is at least 3 to 1, so anti-aliased
  // edges close to the background are left out.
  constexpr double kReadableContrast = 3.0;
  const QRgb background = MostCommonColour(area);
  int count = 0;
  for (int y = 0; y < area.height(); ++y)
    for (int x = 0; x < area.width(); ++x)
      count += Contrast(area.pixel(x, y), background) >= kReadableContrast ? 1 : 0;
  return count;
}

int DifferentPixels(const QImage& a, const QImage& b) {
  // Pictures of different sizes count as wholly different, measured by a's area, so a change of
  // size also fails an equality check.
  if (a.size() != b.size())
    return a.width() * a.height();
  int count = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  return count;
}

// A caption: the part of a panel's picture where a control's text lies.
struct Caption {
  // Used in failure messages.
  const char* name;
  // The widget whose grabbed picture the area is cut from.
  QWidget* panel;
  QRect area;
};

// A glyph button's caption lies right of its glyph, in the button's right half.
QRect CaptionHalf(const QWidget* button) {
  // The 2-pixel inset keeps the button's frame out, and the left edge moved to the centre leaves
  // the glyph out.
  QRect area = button->geometry().adjusted(2, 2, -2, -2);
  area.setLeft(button->geometry().center().x());
  return area;
}

QRect LabelArea(const QWidget* label) {
  return label->geometry();
}

// The application's palette reaches its widgets through posted events.
void UseDarkPalette() {
  QApplication::setPalette(DarkPalette());
  QCoreApplication::processEvents();
}

class DarkPaletteTest : public WindowTest {
 protected:
  void TearDown() override {
    // The palette goes back before the base teardown, so the next test starts from the desktop
    // palette.
    QApplication::setPalette(desktopPalette_);
    WindowTest::TearDown();
  }

  std::vector<Caption> Captions() const {
    TopPanel* top = window->topPanel;
    BottomPanel* bottom = window->bottomPanel;
    std::vector<Caption> captions{
        {"sentenceStart", top, LabelArea(top->sentenceStart)},
        {"sentenceMiddle", top, LabelArea(top->sentenceMiddle)},
        {"sentenceEnd", top, LabelArea(top->sentenceEnd)},
        {"accessNote", window->filterBar, LabelArea(window->filterBar->accessNote)},
        {"helpButton", top, CaptionHalf(top->helpButton)},
        {"updateButton", top, CaptionHalf(top->updateButton)},
        {"homePageButton", top, CaptionHalf(top->homePageButton)},
        {"showLocalBox", bottom, LabelArea(bottom->showLocalBox)},
        {"autoRefreshBox", bottom, LabelArea(bottom->autoRefreshBox)},
        {"refreshButton", bottom, CaptionHalf(bottom->refreshButton)},
        {"endProcessButton", bottom, CaptionHalf(bottom->endProcessButton)},
    };
    // The mail link shows only where the build names an address.
    if (!MailLinkText().empty()) {
      captions.push_back({"emailLabel", bottom, LabelArea(bottom->emailLabel)});
      captions.push_back({"mailLink", bottom, LabelArea(bottom->mailLink)});
    }
    return captions;
  }

  // The parts of the window that paint fixed colours.
  std::vector<QImage> FixedParts() const {
    // The order stays fixed, so index i in a light list matches index i in a dark list.
    return {window->topPanel->grab().toImage(), window->bottomPanel->grab().toImage(),
            window->connectionView->viewport()->grab().toImage(),
            window->connectionView->horizontalHeader()->grab().toImage()};
  }

  // With HALVANE_SCREENSHOT_DIR set, the pictures land there for a person to look at.
  static void Keep(QWidget* widget, const QString& name) {
    // Nothing is saved unless the variable is set and non-empty.
    const QString folder = qEnvironmentVariable("HALVANE_SCREENSHOT_DIR");
    if (!folder.isEmpty())
      widget->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
  }

  // The window wide enough for the mail link, with the access note beside the sentence.
  void OpenWithEveryCaption() {
    Open();
    window->resize(1200, window->height());
    surface.ShowAccessNote(kOwnViewNote, kOwnViewExplanation);
  }

  // Captured when the fixture is built, before any test changes the palette.
  const QPalette desktopPalette_ = QApplication::palette();
};

TEST_F(DarkPaletteTest, EveryCaptionStandsOutFromItsFixedBackground) {
  OpenWithEveryCaption();
  UseDarkPalette();
  Keep(window.get(), QStringLiteral("window-dark"));
  QHash<QWidget*, QImage> pictures;
  for (const Caption& caption : Captions()) {
    // Each panel is grabbed once and shared by all of its captions.
    if (!pictures.contains(caption.panel))
      pictures[caption.panel] = caption.panel->grab().toImage();
    // Every caption area needs at least 20 pixels that stand out from its background.
    EXPECT_GE(TextPixels(pictures[caption.panel].copy(caption.area)), 20) << caption.name;
  }
}

TEST_F(DarkPaletteTest, PanelsRowsAndHeaderLookAsUnderTheLightPalette) {
  OpenWithEveryCaption();
  Keep(window.get(), QStringLiteral("window-light"));
  // The light pictures must be taken before the switch; zero differing pixels afterwards means
  // those parts ignore the palette.
  const std::vector<QImage> light = FixedParts();
  UseDarkPalette();
  const std::vector<QImage> dark = FixedParts();
  ASSERT_EQ(light.size(), dark.size());
  for (std::size_t part = 0; part < light.size(); ++part)
    EXPECT_EQ(DifferentPixels(light[part], dark[part]), 0) << "part " << part;
}

TEST_F(DarkPaletteTest, TheDetailsDialogLooksAsUnderTheLightPalette) {
  Open();
  const int row = RowOfProcess("sshd");
  ASSERT_GE(row, 0);
  // A right-click on the row opens rowMenu; it is hidden, and the details item is triggered
  // directly below.
  QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {},
                    CellCentre(row, Index(Column::LocalIp)));
  window->rowMenu->hide();
  // whileDetailsOpen runs while the dialog is open; clicking okButton at its end closes it so the
  // trigger can return.
  surface.whileDetailsOpen = [&](DetailsDialog& dialog) {
    QCoreApplication::processEvents();  // activated: okButton shows its focus
    Keep(&dialog, QStringLiteral("details-light"));
    const QImage light = dialog.grab().toImage();
    UseDarkPalette();
    Keep(&dialog, QStringLiteral("details-dark"));
    const QImage dark = dialog.grab().toImage();
    EXPECT_EQ(DifferentPixels(light, dark), 0);
    // ProgramDescription is drawn greyed on purpose and takes part in the comparison above only.
    for (QLabel* label :
         {dialog.ProgramName, dialog.ProcessId, dialog.CompanyName, dialog.pathCaption})
      EXPECT_GE(TextPixels(dark.copy(label->geometry())), 20) << label->text().toStdString();
    // The inset keeps the field's frame out of the count.
    EXPECT_GE(TextPixels(dark.copy(dialog.ProgramPath->geometry().adjusted(2, 2, -2, -2))), 20);
    dialog.okButton->click();
  };
  window->rowMenu->detailsItem->trigger();
  // Exactly one dialog means the callback's checks really ran.
  EXPECT_EQ(surface.dialogsMade, 1);
}

// The program sets its own light palette over a dark desktop's: the dialogs, menus and tooltips
// it draws then read as the panels do.
TEST_F(DarkPaletteTest, OverADarkDesktopEveryPartOfTheProgramIsLightAndReadable) {
  // The dark palette first and the program's own palette second mirrors a start on a dark desktop.
  UseDarkPalette();
  UseLightPalette();
  Open();
  const QPalette menu = window->rowMenu->palette();
  EXPECT_GE(Contrast(menu.color(QPalette::WindowText).rgb(), menu.color(QPalette::Window).rgb()),
            4.5);
  // A luminance above 0.6 means the menu background is light.
  EXPECT_GT(Luminance(menu.color(QPalette::Window).rgb()), 0.6);
  // "QTipLabel" is the class Qt uses for tooltips, so this is the palette tooltips are drawn with.
  const QPalette tip = QApplication::palette("QTipLabel");
  EXPECT_GE(
      Contrast(tip.color(QPalette::ToolTipText).rgb(), tip.color(QPalette::ToolTipBase).rgb()),
      4.5);
  const int row = RowOfProcess("sshd");
  QTest::mouseClick(window->connectionView->viewport(), Qt::RightButton, {},
                    CellCentre(row, Index(Column::LocalIp)));
  window->rowMenu->hide();
  surface.whileDetailsOpen = [&](DetailsDialog& dialog) {
    QCoreApplication::processEvents();
    Keep(&dialog, QStringLiteral("details-over-dark-desktop"));
    const QImage picture = dialog.grab().toImage();
    const QRect path = dialog.ProgramPath->geometry().adjusted(2, 2, -2, -2);
    EXPECT_GE(TextPixels(picture.copy(path)), 20);
    const QPalette field = dialog.ProgramPath->palette();
    // The path field's text colour must contrast with DetailsDialog::kPathColour by at least 4.5
    // to 1.
    EXPECT_GE(Contrast(field.color(QPalette::Text).rgb(), DetailsDialog::kPathColour.rgb()), 4.5);
    dialog.okButton->click();
  };
  window->rowMenu->detailsItem->trigger();
  EXPECT_EQ(surface.dialogsMade, 1);
}

}  // namespace
}  // namespace halvane::testing_qt
