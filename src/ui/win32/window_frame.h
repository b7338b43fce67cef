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

// `place` moved, and shrunk where it is larger, so that it lies wholly in `work`: the caption
// stays where the pointer can reach it.
RECT FitToWorkArea(const RECT& place, const RECT& work);
// The work area (the monitor less its task bars) of the monitor that has most of `place`.
RECT WorkAreaOf(const RECT& place);

}  // namespace halvane
