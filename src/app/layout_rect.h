#pragma once
#include <functional>

namespace halvane {

// A control's place in its parent, in pixels.
struct LayoutRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  bool operator==(const LayoutRect&) const = default;
};

// The place made wide enough for a text `textWidth` pixels wide, as a caption in another language
// may need; never narrower than the layout has it.
constexpr LayoutRect WidenedFor(const LayoutRect& place, int textWidth) {
  return {place.left, place.top, textWidth > place.width ? textWidth : place.width, place.height};
}

// The layout's sizes are given for 96 dots per inch. A front end that follows the system's
// setting passes its scale from those pixels to its own; the others take them as they are.
using PixelScale = std::function<int(int designPixels)>;
int Unscaled(int designPixels);

}  // namespace halvane
