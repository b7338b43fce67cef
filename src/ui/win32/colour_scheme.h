#pragma once
#include <windows.h>

namespace halvane {

// The colours the window paints with. Normally its own: light panels with black labels and the
// green selection, rows in the system's window colours. With a high-contrast theme the system's
// colours everywhere, so that every text stays readable on its background.
struct ColourScheme {
  bool highContrast;
  COLORREF panel;         // the panels behind the sentence, check boxes and buttons
  COLORREF panelText;     // labels on the panels
  COLORREF appCountText;  // the sentence's program count
  COLORREF netCountText;  // and its connection count
  COLORREF rows;          // the list's background
  COLORREF rowText;
  COLORREF selection;  // the selected row
  COLORREF selectionText;
  COLORREF headerText;  // the list's captions
  COLORREF sortGlyph;   // the sort mark beside them
};

// The scheme for the given theme: the system's colours when `highContrast`, else the window's.
ColourScheme SchemeFor(bool highContrast);
// Whether the user chose a high-contrast theme (SPI_GETHIGHCONTRAST).
bool HighContrastOn();
// The scheme for the theme in use now.
inline ColourScheme CurrentScheme() {
  return SchemeFor(HighContrastOn());
}

// The scheme the window paints with, taken at start and again on FollowSystemColours.
const ColourScheme& ActiveScheme();
// The panels' brush of the active scheme; lives until the next FollowSystemColours.
HBRUSH ActivePanelBrush();
// The theme or the system's colours changed (WM_SYSCOLORCHANGE, WM_SETTINGCHANGE).
void FollowSystemColours();

// `wanted` where it stands out from `background` by a contrast ratio of at least 4.5:1, else
// black or white, whichever stands out more.
COLORREF ReadableOn(COLORREF background, COLORREF wanted);
// The face a header control is drawn with: its visual style's fill where it has a style, else
// the system's button face.
COLORREF HeaderFace(HWND header);
// The colour of the header's captions: the scheme's, readable on the header's face. A dark
// desktop scheme makes the button text light while a visual style keeps the header light.
COLORREF HeaderTextColour(HWND header, const ColourScheme& scheme);

}  // namespace halvane
