/*
 * Finds a window's DPI and sizes and places window frames, resolving newer system functions at run
 * time and falling back where they are missing. WindowDpi tries GetDpiForWindow, then the
 * monitor's effective DPI from shcore.dll, then the caller's system DPI. OuterSizeForClient uses
 * AdjustWindowRectExForDpi when the system has it and AdjustWindowRectEx otherwise. FitToWorkArea
 * and WorkAreaOf together keep a saved rectangle on a monitor that exists.
 */
#include "ui/win32/window_frame.h"

#include <algorithm>

namespace halvane {
namespace {

using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI

// A function of user32.dll that older systems lack: null there.
template <typename Function>
Function User32Function(const char* name) {
  // GetModuleHandleW adds no reference, so nothing is freed; user32.dll is already loaded in any
  // windowed process.
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  return user32 == nullptr
             ? nullptr
             : reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

// The resolution of the monitor the window is on, as Windows 8.1 tells it (shcore.dll, which
// stays loaded); 0 before that.
UINT MonitorDpi(HWND window) {
  // Both statics are set once, on the first call; the library is never freed.
  static const HMODULE shcore = LoadLibraryW(L"shcore.dll");
  static const auto getDpiForMonitor =
      shcore == nullptr ? nullptr
                        : reinterpret_cast<GetDpiForMonitorFunction>(
                              reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
  UINT dpiX = 0;
  UINT dpiY = 0;
  if (getDpiForMonitor == nullptr ||
      FAILED(getDpiForMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), kEffectiveDpi,
                              &dpiX, &dpiY)))
    return 0;
  // Only the vertical value is used.
  return dpiY;
}

}  // namespace

int WindowDpi(HWND window, int systemDpi) {
  static const auto getDpiForWindow = User32Function<GetDpiForWindowFunction>("GetDpiForWindow");
  // GetDpiForWindow gives 0 for a window it cannot answer for, which also sends the lookup on to
  // the monitor.
  UINT dpi = getDpiForWindow != nullptr ? getDpiForWindow(window) : 0;
  if (dpi == 0)
    dpi = MonitorDpi(window);
  // For example, 144 from either call is returned as is; 0 from both returns `systemDpi`.
  return dpi > 0 ? static_cast<int>(dpi) : systemDpi;
}

SIZE OuterSizeForClient(HWND window, SIZE client, int dpi) {
  static const auto adjustForDpi = User32Function<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
  // The styles come from the window itself, so the size matches its real frame.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  const BOOL hasMenu = GetMenu(window) != nullptr;
  RECT frame{0, 0, client.cx, client.cy};
  // AdjustWindowRectEx works at the system's DPI, so on systems without the newer call `dpi` has
  // no effect.
  const BOOL adjusted = adjustForDpi != nullptr
                            ? adjustForDpi(&frame, style, hasMenu, exStyle, static_cast<UINT>(dpi))
                            : AdjustWindowRectEx(&frame, style, hasMenu, exStyle);
  // On failure the client size is returned unchanged.
  if (!adjusted)
    return client;
  // The frame's left and top go negative; for example, a left of −8 and a right of 408 around a
  // 400-wide client give 416.
  return SIZE{frame.right - frame.left, frame.bottom - frame.top};
}

RECT FitToWorkArea(const RECT& place, const RECT& work) {
  // The size is capped first so that in the clamps below the low bound never exceeds the high
  // bound, which std::clamp requires.
  const LONG width = std::min(place.right - place.left, work.right - work.left);
  const LONG height = std::min(place.bottom - place.top, work.bottom - work.top);
  // For example, a place from 100 to 1300 in a work area from 0 to 1024: the width becomes 1024
  // and the left clamps to 0, giving 0 to 1024.
  const LONG left = std::clamp(place.left, work.left, work.right - width);
  const LONG top = std::clamp(place.top, work.top, work.bottom - height);
  return RECT{left, top, left + width, top + height};
}

RECT WorkAreaOf(const RECT& place) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  // The nearest monitor is used even when `place` lies off every screen; if its information cannot
  // be read, the primary monitor's work area is used.
  if (GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor))
    return monitor.rcWork;
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace halvane
