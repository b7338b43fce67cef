#pragma once
#include "view/row_tint.h"

namespace halvane {

// WCAG 2's relative luminance of an sRGB colour: 0 for black, 1 for white.
double RelativeLuminance(const TintColour& colour);
// WCAG 2's contrast ratio of two colours: 1 for the same, 21 for black on white. Text reads
// well from 4.5.
double ContrastRatio(const TintColour& a, const TintColour& b);

}  // namespace halvane
