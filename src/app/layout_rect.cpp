/*
 * The pixel scale that keeps the layout's 96-dpi sizes unchanged.
 */
#include "app/layout_rect.h"

namespace halvane {

int Unscaled(int designPixels) {
  return designPixels;
}

}  // namespace halvane
