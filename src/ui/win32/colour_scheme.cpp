#include "ui/win32/colour_scheme.h"

namespace halvane {
namespace {

constexpr COLORREF kPanelColour = RGB(236, 245, 248);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

ColourScheme OwnScheme() {
  ColourScheme scheme{};
  scheme.highContrast = false;
  scheme.panel = kPanelColour;
  scheme.panelText = kBlack;  // fixed like the panels, never the desktop's text colour
  scheme.appCountText = RGB(255, 0, 0);
  scheme.netCountText = RGB(0, 0, 255);
  scheme.rows = GetSysColor(COLOR_WINDOW);
  scheme.rowText = GetSysColor(COLOR_WINDOWTEXT);
  scheme.selection = RGB(0, 128, 64);
  scheme.selectionText = kWhite;
  scheme.headerText = GetSysColor(COLOR_BTNTEXT);  // the header control keeps its own face
  scheme.sortGlyph = RGB(110, 110, 110);
  return scheme;
}

ColourScheme SystemScheme() {
  ColourScheme scheme{};
  scheme.highContrast = true;
  scheme.panel = GetSysColor(COLOR_BTNFACE);
  scheme.panelText = GetSysColor(COLOR_BTNTEXT);
  scheme.appCountText = scheme.panelText;
  scheme.netCountText = scheme.panelText;
  scheme.rows = GetSysColor(COLOR_WINDOW);
  scheme.rowText = GetSysColor(COLOR_WINDOWTEXT);
  scheme.selection = GetSysColor(COLOR_HIGHLIGHT);
  scheme.selectionText = GetSysColor(COLOR_HIGHLIGHTTEXT);
  scheme.headerText = GetSysColor(COLOR_BTNTEXT);
  scheme.sortGlyph = GetSysColor(COLOR_BTNTEXT);
  return scheme;
}

struct ActiveColours {
  ColourScheme scheme = CurrentScheme();
  HBRUSH panelBrush = CreateSolidBrush(scheme.panel);
};

ActiveColours& Active() {
  static ActiveColours colours;
  return colours;
}

}  // namespace

ColourScheme SchemeFor(bool highContrast) {
  return highContrast ? SystemScheme() : OwnScheme();
}

bool HighContrastOn() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof(contrast), &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON) != 0;
}

const ColourScheme& ActiveScheme() {
  return Active().scheme;
}

HBRUSH ActivePanelBrush() {
  return Active().panelBrush;
}

void FollowSystemColours() {
  ActiveColours& active = Active();
  active.scheme = CurrentScheme();
  const HBRUSH old = active.panelBrush;
  active.panelBrush = CreateSolidBrush(active.scheme.panel);
  DeleteObject(old);
}

}  // namespace halvane
