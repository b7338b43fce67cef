#pragma once
#include <optional>
#include <vector>

#include "app/layout_rect.h"

namespace halvane {

// Where the main window was when it closed: its client area (unmaximised) and whether it was
// maximised.
struct WindowPlace {
  LayoutRect area;
  bool maximised = false;
  bool operator==(const WindowPlace&) const = default;
};

// The saved area on the screens as they are now: kept where it lies wholly on a work area;
// otherwise shrunk to fit and moved onto the work area it overlaps most, or onto the first one
// when it overlaps none (a screen that went). The area itself when no work area is known.
LayoutRect PlaceOnScreens(const LayoutRect& saved, const std::vector<LayoutRect>& workAreas);

}  // namespace halvane
