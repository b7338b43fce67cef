/*
 * Supplies the shared look of the Qt window: a font chosen from an ordered list of families, the
 * device pixel ratio, a fixed light application palette, and the panel colouring applied to single
 * widgets. LightPalette is built from a table of colour roles, and UseLightPalette installs it for
 * the whole application. UsePanelColours then overrides a few roles on one widget, on top of
 * whatever palette that widget inherits.
 */
#include "ui/qt/window_style.h"

#include <QApplication>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace halvane {

QFont WindowFont(int pixelSize, bool bold) {
  QFont font;
  // Qt tries the families in order and takes the first one installed; the style hint covers a
  // system that has none of them.
  font.setFamilies(QStringList{"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans",
                               "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

qreal ScreenPixelRatio() {
  // Without a QApplication there is no screen to ask, so pictures are drawn at one device pixel
  // per layout pixel.
  return qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
}

QPalette LightPalette() {
  // Each row holds a colour role with the colour for an enabled window, focused or not, and the
  // colour for a disabled one.
  struct RoleColour {
    QPalette::ColorRole role;
    QColor active;
    QColor disabled;
  };
  const QColor windowGrey(239, 239, 239);
  const QColor disabledText(120, 120, 120);
  const RoleColour colours[] = {
      {QPalette::Window, windowGrey, windowGrey},
      {QPalette::WindowText, Qt::black, disabledText},
      {QPalette::Base, Qt::white, windowGrey},
      {QPalette::AlternateBase, QColor(247, 247, 247), QColor(247, 247, 247)},
      {QPalette::ToolTipBase, QColor(255, 255, 220), QColor(255, 255, 220)},
      {QPalette::ToolTipText, Qt::black, Qt::black},
      {QPalette::PlaceholderText, QColor(110, 110, 110), disabledText},
      {QPalette::Text, Qt::black, disabledText},
      {QPalette::Button, windowGrey, windowGrey},
      {QPalette::ButtonText, Qt::black, disabledText},
      {QPalette::BrightText, Qt::white, Qt::white},
      {QPalette::Light, Qt::white, Qt::white},
      {QPalette::Midlight, QColor(202, 202, 202), QColor(202, 202, 202)},
      {QPalette::Mid, QColor(184, 184, 184), QColor(184, 184, 184)},
      {QPalette::Dark, QColor(159, 159, 159), QColor(190, 190, 190)},
      {QPalette::Shadow, QColor(118, 118, 118), QColor(177, 177, 177)},
      {QPalette::Highlight, QColor(48, 140, 198), QColor(145, 145, 145)},
      {QPalette::HighlightedText, Qt::white, Qt::white},
      {QPalette::Link, kLinkColor, kLinkColor},
      {QPalette::LinkVisited, QColor(128, 0, 128), QColor(128, 0, 128)},
  };
  QPalette palette;
  for (const RoleColour& colour : colours) {
    // Active and Inactive get the same colour, so a window that loses focus keeps its look.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, colour.role, colour.active);
    palette.setColor(QPalette::Disabled, colour.role, colour.disabled);
  }
  return palette;
}

void UseLightPalette() {
  QApplication::setPalette(LightPalette());
}

void UsePanelColours(QWidget* panel) {
  // Starts from the widget's current palette, so any role not set here keeps its inherited colour.
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, kPanelColor);
  palette.setColor(QPalette::WindowText, kPanelTextColor);
  palette.setColor(QPalette::ButtonText, kPanelTextColor);
  palette.setColor(QPalette::Text, kPanelTextColor);
  palette.setColor(QPalette::Base, kPanelFieldColor);
  palette.setColor(QPalette::Light, kPanelEtchColor);
  palette.setColor(QPalette::Link, kLinkColor);
  // The role-only calls above set every colour group; these three then give only the disabled
  // group its greyed text.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, kPanelDisabledTextColor);
  palette.setColor(QPalette::Disabled, QPalette::Text, kPanelDisabledTextColor);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, kPanelDisabledTextColor);
  panel->setPalette(palette);
  // Without autofill a plain QWidget does not paint its Window colour, and the parent's background
  // would show through.
  panel->setAutoFillBackground(true);
}

}  // namespace halvane
