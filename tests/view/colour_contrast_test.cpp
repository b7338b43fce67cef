#include "view/colour_contrast.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

TEST(ColourContrastTest, SpansOneToTwentyOneAndIgnoresOrder) {
  const TintColour black{0, 0, 0};
  const TintColour white{255, 255, 255};
  EXPECT_DOUBLE_EQ(RelativeLuminance(black), 0.0);
  EXPECT_DOUBLE_EQ(RelativeLuminance(white), 1.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(black, white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(white, black), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(white, white), 1.0);
  // The grey of an empty cell's hint on white reads well; the light panel's grey does not.
  EXPECT_GT(ContrastRatio({110, 110, 110}, white), 4.5);
  EXPECT_LT(ContrastRatio({235, 235, 235}, white), 1.5);
}

}  // namespace
}  // namespace halvane
