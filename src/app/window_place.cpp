/*
 * Moves a saved window rectangle onto the current screens: it picks the work area it overlaps
 * most, clamps the size to that area and clamps the corner so the rectangle fits inside it.
 */
#include "app/window_place.h"

#include <algorithm>

namespace halvane {
namespace {

long long Overlap(const LayoutRect& a, const LayoutRect& b) {
  const long long width = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
  const long long height = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

// `start` moved so that a length fits inside [areaStart, areaStart + areaLength).
int Clamped(int start, int length, int areaStart, int areaLength) {
  return std::clamp(start, areaStart, areaStart + areaLength - length);
}

}  // namespace

LayoutRect PlaceOnScreens(const LayoutRect& saved, const std::vector<LayoutRect>& workAreas) {
  if (workAreas.empty())
    return saved;
  const LayoutRect* best = &workAreas.front();
  // Starting below zero lets an area with zero overlap win, so with no overlap at all the first
  // area is chosen. Ties keep the earlier area.
  long long bestOverlap = -1;
  for (const LayoutRect& area : workAreas) {
    const long long overlap = Overlap(saved, area);
    if (overlap > bestOverlap) {
      best = &area;
      bestOverlap = overlap;
    }
  }
  // A saved width of 2500 on a 1920-wide area becomes 1920, and the left edge is then clamped to
  // the area's left.
  const int width = std::clamp(saved.width, 1, std::max(1, best->width));
  const int height = std::clamp(saved.height, 1, std::max(1, best->height));
  return {Clamped(saved.left, width, best->left, best->width),
          Clamped(saved.top, height, best->top, best->height), width, height};
}

}  // namespace halvane
