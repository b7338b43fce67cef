// The window's place between runs: kept as the window closes, brought back at the next start.
#include "ui/win32/main_window.h"
#include "ui/win32/window_frame.h"

namespace halvane {

WindowPlace MainWindow::CurrentPlace() const {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  RECT area{};
  const bool maximised = IsZoomed(window_) != FALSE;
  // A maximised or minimised window keeps the place it returns to.
  if ((maximised || IsIconic(window_)) && GetWindowPlacement(window_, &placement))
    area = placement.rcNormalPosition;
  else
    GetWindowRect(window_, &area);
  return {{area.left, area.top, area.right - area.left, area.bottom - area.top}, maximised};
}

// On the monitor that has most of it, and wholly inside that monitor's work area.
void MainWindow::RestorePlace(const WindowPlace& place) {
  const RECT saved{place.area.left, place.area.top, place.area.Right(), place.area.Bottom()};
  const RECT fitted = FitToWorkArea(saved, WorkAreaOf(saved));
  SetWindowPos(window_, nullptr, fitted.left, fitted.top, fitted.right - fitted.left,
               fitted.bottom - fitted.top, SWP_NOZORDER | SWP_NOACTIVATE);
  showMaximised_ = place.maximised;
}

}  // namespace halvane
