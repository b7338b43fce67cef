#include "ui/win32/colour_scheme.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <cstdlib>

namespace halvane {
namespace {

// Brightness 0..255 by the usual weights of red, green and blue.
int Brightness(COLORREF colour) {
  return (GetRValue(colour) * 299 + GetGValue(colour) * 587 + GetBValue(colour) * 114) / 1000;
}

struct Pair {
  const char* what;
  COLORREF ColourScheme::*text;
  COLORREF ColourScheme::*background;
};

constexpr Pair kPairs[] = {
    {"labels on the panels", &ColourScheme::panelText, &ColourScheme::panel},
    {"program count", &ColourScheme::appCountText, &ColourScheme::panel},
    {"connection count", &ColourScheme::netCountText, &ColourScheme::panel},
    {"rows", &ColourScheme::rowText, &ColourScheme::rows},
    {"selected row", &ColourScheme::selectionText, &ColourScheme::selection},
};

// Every text stands out from the background it is drawn on, in both schemes.
TEST(ColourSchemeTest, EveryTextStandsOutFromItsBackground) {
  for (const bool highContrast : {false, true}) {
    const ColourScheme scheme = SchemeFor(highContrast);
    EXPECT_EQ(scheme.highContrast, highContrast);
    for (const Pair& pair : kPairs) {
      EXPECT_GE(std::abs(Brightness(scheme.*pair.text) - Brightness(scheme.*pair.background)), 60)
          << pair.what << (highContrast ? " with high contrast" : "");
    }
  }
}

// With a high-contrast theme every colour is the system's, whatever the window's own are.
TEST(ColourSchemeTest, HighContrastTakesEveryColourFromTheSystem) {
  const ColourScheme scheme = SchemeFor(true);
  const struct {
    COLORREF ColourScheme::*colour;
    int system;
  } cases[] = {
      {&ColourScheme::panel, COLOR_BTNFACE},
      {&ColourScheme::panelText, COLOR_BTNTEXT},
      {&ColourScheme::appCountText, COLOR_BTNTEXT},
      {&ColourScheme::netCountText, COLOR_BTNTEXT},
      {&ColourScheme::rows, COLOR_WINDOW},
      {&ColourScheme::rowText, COLOR_WINDOWTEXT},
      {&ColourScheme::selection, COLOR_HIGHLIGHT},
      {&ColourScheme::selectionText, COLOR_HIGHLIGHTTEXT},
      {&ColourScheme::headerText, COLOR_BTNTEXT},
      {&ColourScheme::sortGlyph, COLOR_BTNTEXT},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scheme.*c.colour, GetSysColor(c.system)) << c.system;
}

// Without it the panels keep their own light colour and black labels, never the desktop's text
// colour, which a dark theme would make light.
TEST(ColourSchemeTest, TheWindowsOwnPanelsKeepTheirOwnTextColour) {
  const ColourScheme scheme = SchemeFor(false);
  EXPECT_EQ(scheme.panel, RGB(236, 245, 248));
  EXPECT_EQ(scheme.panelText, RGB(0, 0, 0));
  EXPECT_EQ(scheme.selection, RGB(0, 128, 64));
  EXPECT_EQ(scheme.selectionText, RGB(255, 255, 255));
}

TEST(ColourSchemeTest, ReadableOnKeepsAWantedColourThatStandsOutElseBlackOrWhite) {
  struct Case {
    COLORREF background;
    COLORREF wanted;
    COLORREF shown;
  };
  const Case cases[] = {
      {RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0)},              // black on white: kept
      {RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)},        // white on white: black
      {RGB(240, 240, 240), RGB(250, 250, 250), RGB(0, 0, 0)},        // light on the light face
      {RGB(32, 32, 32), RGB(255, 255, 255), RGB(255, 255, 255)},     // white on dark: kept
      {RGB(32, 32, 32), RGB(40, 40, 40), RGB(255, 255, 255)},        // dark on dark: white
      {RGB(0, 0, 128), RGB(255, 255, 0), RGB(255, 255, 0)},          // yellow on navy: kept
      {RGB(236, 245, 248), RGB(110, 110, 110), RGB(110, 110, 110)},  // 4.9:1: kept
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadableOn(c.background, c.wanted), c.shown)
        << std::hex << c.background << " " << c.wanted;
}

// A dark desktop scheme makes the button text white; the captions are still drawn readable on the
// header's face, which a visual style keeps light.
TEST(ColourSchemeTest, TheHeaderCaptionsStandOutFromTheHeadersFace) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  const HWND header = CreateWindowExW(0, WC_HEADERW, L"", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(header, nullptr);
  const COLORREF face = HeaderFace(header);
  for (const COLORREF text : {RGB(255, 255, 255), RGB(0, 0, 0), GetSysColor(COLOR_BTNTEXT)}) {
    ColourScheme scheme = SchemeFor(false);
    scheme.headerText = text;
    const COLORREF shown = HeaderTextColour(header, scheme);
    EXPECT_GE(std::abs(Brightness(shown) - Brightness(face)), 100) << std::hex << text;
  }
  DestroyWindow(header);
}

}  // namespace
}  // namespace halvane
