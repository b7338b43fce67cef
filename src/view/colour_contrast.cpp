#include "view/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace halvane {

double RelativeLuminance(const TintColour& colour) {
  const auto linear = [](std::uint8_t part) {
    const double s = part / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) + 0.0722 * linear(colour.blue);
}

double ContrastRatio(const TintColour& a, const TintColour& b) {
  // The list form returns values: the two-argument form would refer to temporaries.
  const auto [dark, light] = std::minmax({RelativeLuminance(a), RelativeLuminance(b)});
  return (light + 0.05) / (dark + 0.05);
}

}  // namespace halvane
