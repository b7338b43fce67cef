#pragma once
#include <QRect>

#include "app/layout_rect.h"

namespace halvane {

// A place of the toolkit-neutral layout as Qt's rectangle.
inline QRect ToQRect(const LayoutRect& place) {
  return QRect(place.left, place.top, place.width, place.height);
}

}  // namespace halvane
