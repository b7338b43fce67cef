#pragma once
#include <windows.h>

namespace halvane {

// The dots per inch of the monitor the window is on, as the system last told the window (Windows
// 10 1607 and later) or as it tells the monitor's (Windows 8.1); the system's setting where the
// system can tell neither.
int WindowDpi(HWND window, int systemDpi);

// The outer size of `window` (its frame, caption and menu as its styles give them at `dpi`)
// around a client area of `client`.
SIZE OuterSizeForClient(HWND window, SIZE client, int dpi);

}  // namespace halvane
