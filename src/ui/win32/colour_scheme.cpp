/*
 * Chooses between the window's own colours and the system's high-contrast colours. The chosen
 * scheme and a matching panel brush live in one process-wide object that is made on first use and
 * replaced by FollowSystemColours. ReadableOn and the header functions pick caption colours that
 * keep a 4.5:1 contrast against the face the header is actually drawn with.
 */
#include "ui/win32/colour_scheme.h"

#include <uxtheme.h>

#include "view/colour_contrast.h"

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
  // In this scheme only the rows, their text and the header text come from the system; every other
  // colour is fixed.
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
  // In high contrast the counters lose their own colours and take the panel text colour.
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
  // Built on the first call to Active, through ActiveScheme or ActivePanelBrush; the brush then
  // lives until FollowSystemColours replaces it.
  ColourScheme scheme = CurrentScheme();
  HBRUSH panelBrush = CreateSolidBrush(scheme.panel);
};

ActiveColours& Active() {
  static ActiveColours colours;
  return colours;
}

double Contrast(COLORREF a, COLORREF b) {
  // Splits a COLORREF into its red, green and blue bytes for ContrastRatio.
  const auto rgb = [](COLORREF colour) {
    return TintColour{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
  };
  return ContrastRatio(rgb(a), rgb(b));
}

// Of the visual style's header items (vssym32.h).
constexpr int kHeaderItemPart = 1;     // HP_HEADERITEM
constexpr int kNormalState = 1;        // HIS_NORMAL
constexpr int kFillColourProp = 3802;  // TMT_FILLCOLOR
// A style that names no fill draws the header white, as the styles of Windows 7 to 11 do.
constexpr COLORREF kStyledHeaderFace = RGB(255, 255, 255);

}  // namespace

COLORREF ReadableOn(COLORREF background, COLORREF wanted) {
  constexpr double kReadable = 4.5;
  if (Contrast(background, wanted) >= kReadable)
    return wanted;
  // The fallback compares black and white on the same background and takes the higher ratio; a tie
  // picks black.
  return Contrast(background, kBlack) >= Contrast(background, kWhite) ? kBlack : kWhite;
}

COLORREF HeaderFace(HWND header) {
  const HTHEME style = header != nullptr ? GetWindowTheme(header) : nullptr;
  if (style == nullptr)
    return GetSysColor(COLOR_BTNFACE);
  COLORREF fill = kStyledHeaderFace;
  // A failed lookup falls back to the white face that a style without a fill draws.
  if (FAILED(GetThemeColor(style, kHeaderItemPart, kNormalState, kFillColourProp, &fill)))
    fill = kStyledHeaderFace;
  return fill;
}

COLORREF HeaderTextColour(HWND header, const ColourScheme& scheme) {
  return ReadableOn(HeaderFace(header), scheme.headerText);
}

ColourScheme SchemeFor(bool highContrast) {
  return highContrast ? SystemScheme() : OwnScheme();
}

bool HighContrastOn() {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof(contrast);
  // A failed query counts as high contrast being off.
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
  // The new brush is made before the old one is deleted, so ActivePanelBrush never hands out a
  // deleted handle; a handle fetched before this call is invalid after it.
  active.panelBrush = CreateSolidBrush(active.scheme.panel);
  DeleteObject(old);
}

}  // namespace halvane
