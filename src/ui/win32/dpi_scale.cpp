/*
 * Builds scales from the system's or a window's DPI and scales rectangles made of design pixels.
 */
#include "ui/win32/dpi_scale.h"

#include "ui/win32/window_frame.h"

namespace halvane {

DpiScale DpiScale::ForSystem() {
  const HDC screen = GetDC(nullptr);
  // Falls back to 96 when no screen DC is available.
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : kDesignDpi;
  if (screen)
    ReleaseDC(nullptr, screen);
  return DpiScale(dpi);
}

DpiScale DpiScale::ForWindow(HWND window) {
  return DpiScale(WindowDpi(window, ForSystem().Dpi()));
}

RECT DpiScale::Rect(int left, int top, int width, int height) const {
  const int x = (*this)(left);
  const int y = (*this)(top);
  // Each value is scaled on its own; at 144 DPI, Rect(10, 20, 30, 40) gives {15, 30, 60, 90}.
  return RECT{x, y, x + (*this)(width), y + (*this)(height)};
}

}  // namespace halvane
