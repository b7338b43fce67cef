/*
 * Checks how PlaceOnScreens moves a saved window rectangle back onto a set of screens:
 * whole-on-screen places stay, parts off the top are pushed down, off-screen places are pulled in,
 * and oversized windows are cut to their screen.
 */
#include "app/window_place.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

struct PlaceCase {
  const char* name;
  LayoutRect saved;
  LayoutRect expected;
};

// Two screens side by side, the right one lower and smaller, with a panel at the left's top.
const std::vector<LayoutRect> kScreens = {{0, 30, 1920, 1050}, {1920, 200, 1280, 800}};

// "On a screen that went" gives 1174 = 1920 - 746 and 647 = 30 + 1050 - 433, the lowest right spot
// on the left screen; "larger than its screen" is cut to the right screen's exact rectangle.
const PlaceCase kCases[] = {
    {"wholly on the left screen", {100, 100, 746, 433}, {100, 100, 746, 433}},
    {"wholly on the right screen", {2000, 300, 746, 433}, {2000, 300, 746, 433}},
    {"under the top panel", {100, 0, 746, 433}, {100, 30, 746, 433}},
    {"mostly on the right, its title above it", {1950, 100, 746, 433}, {1950, 200, 746, 433}},
    {"on a screen that went", {5000, 5000, 746, 433}, {1174, 647, 746, 433}},
    {"far left and up", {-3000, -3000, 746, 433}, {0, 30, 746, 433}},
    {"larger than its screen", {1900, 150, 2000, 1200}, {1920, 200, 1280, 800}},
};

TEST(WindowPlaceTest, ASavedPlaceComesBackOntoAScreen) {
  for (const PlaceCase& c : kCases)
    EXPECT_EQ(PlaceOnScreens(c.saved, kScreens), c.expected) << c.name;
}

// With no screens to clamp to, even a place off to the upper left comes back unchanged.
TEST(WindowPlaceTest, WithoutKnownScreensThePlaceStays) {
  const LayoutRect saved{-50, -50, 746, 433};
  EXPECT_EQ(PlaceOnScreens(saved, {}), saved);
}

}  // namespace
}  // namespace halvane
