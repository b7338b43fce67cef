#pragma once
#include <windows.h>

namespace halvane {

// Layout sizes are given for 96 dots per inch; the program is aware of each monitor's
// resolution and scales them to the resolution of the monitor its window is on, again whenever
// the window moves to a monitor of another resolution.
class DpiScale {
 public:
  explicit DpiScale(int dpi = kDesignDpi) : dpi_(dpi > 0 ? dpi : kDesignDpi) {}
  static DpiScale ForSystem();
  // The resolution of the monitor `window` is on, as far as the system can tell a window's own;
  // the system's setting where it cannot.
  static DpiScale ForWindow(HWND window);

  int operator()(int designPixels) const { return MulDiv(designPixels, dpi_, kDesignDpi); }
  // Pixels at this scale back in design pixels.
  int Unscaled(int pixels) const { return MulDiv(pixels, kDesignDpi, dpi_); }
  RECT Rect(int left, int top, int width, int height) const;
  int Dpi() const { return dpi_; }
  bool operator==(const DpiScale& other) const { return dpi_ == other.dpi_; }

 private:
  static constexpr int kDesignDpi = 96;
  int dpi_;
};

}  // namespace halvane
