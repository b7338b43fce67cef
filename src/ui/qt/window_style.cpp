#include "ui/qt/window_style.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace halvane {

QFont WindowFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies(QStringList{"Arial", "Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans",
                               "WenQuanYi Micro Hei", "Noto Sans CJK SC"});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

void UsePanelColours(QWidget* panel) {
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, kPanelColor);
  palette.setColor(QPalette::WindowText, kPanelTextColor);
  palette.setColor(QPalette::ButtonText, kPanelTextColor);
  palette.setColor(QPalette::Text, kPanelTextColor);
  palette.setColor(QPalette::Base, kPanelFieldColor);
  palette.setColor(QPalette::Light, kPanelEtchColor);
  palette.setColor(QPalette::Link, kLinkColor);
  palette.setColor(QPalette::Disabled, QPalette::WindowText, kPanelDisabledTextColor);
  palette.setColor(QPalette::Disabled, QPalette::Text, kPanelDisabledTextColor);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, kPanelDisabledTextColor);
  panel->setPalette(palette);
  panel->setAutoFillBackground(true);
}

}  // namespace halvane
