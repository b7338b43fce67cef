// The main window at the resolution of the monitor it is on: taken when the window is made and
// again whenever the window moves to a monitor of another resolution (or the monitor's changes).
#include "ui/win32/main_window.h"

#include "app/main_window_layout.h"
#include "ui/win32/window_frame.h"

namespace halvane {

// The window opens on a monitor whose resolution may differ from the system's: its controls are
// made at the monitor's, and its client area takes its size at that scale around the same centre.
void MainWindow::AdoptWindowDpi() {
  const DpiScale own = DpiScale::ForWindow(window_);
  if (own == scale_)
    return;
  Rescale(own);
  const SIZE client{scale_(kMainClientWidth), scale_(kMainClientHeight)};
  const SIZE outer = OuterSizeForClient(window_, client, scale_.Dpi());
  RECT place{};
  GetWindowRect(window_, &place);
  const int left = place.left + (place.right - place.left - outer.cx) / 2;
  const int top = place.top + (place.bottom - place.top - outer.cy) / 2;
  const RECT fitted =
      FitToWorkArea(RECT{left, top, left + outer.cx, top + outer.cy}, WorkAreaOf(place));
  SetWindowPos(window_, nullptr, fitted.left, fitted.top, fitted.right - fitted.left,
               fitted.bottom - fitted.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// WM_DPICHANGED: everything is drawn at the new scale, then the window takes the place the
// system suggests (its frame drawn for that resolution), kept on that monitor's work area, and
// lays its controls out in it.
void MainWindow::FollowDpiChange(int dpi, const RECT& suggested) {
  Rescale(DpiScale(dpi));
  const RECT place = FitToWorkArea(suggested, WorkAreaOf(suggested));
  SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left,
               place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The fonts made anew and given to every control, the view's pictures, row height and column
// widths, and the buttons' glyphs, at `scale`; the places follow with the next layout.
void MainWindow::Rescale(const DpiScale& scale) {
  scale_ = scale;
  fonts_.Rescale(scale_, window_);
  vts_.Rescale();
  for (const GlyphButton& entry : glyphButtons_)
    RenderGlyph(entry);
}

}  // namespace halvane
