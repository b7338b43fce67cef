/*
 * Checks the vector shapes that each button glyph is drawn from, as GlyphShapes returns them. One
 * test walks all five glyphs and checks that every shape stays inside the square glyph box, has
 * the number of points its kind needs, and is either stroked or filled. Three further tests pin
 * the shape lists of the refresh ring, the stop plate and the question mark, down to their order
 * within the list.
 */
#include "app/glyph_shapes.h"

#include <gtest/gtest.h>

#include <string>

namespace halvane {
namespace {

// The glyphs the bounds test walks; a glyph left out of this list goes unchecked by it.
constexpr ButtonGlyph kGlyphs[] = {ButtonGlyph::QuestionMark, ButtonGlyph::DownArrow,
                                   ButtonGlyph::Globe, ButtonGlyph::CircularArrow,
                                   ButtonGlyph::StopPlate};

// Both bounds are inclusive, so a point on the box edge at kGlyphBoxSize still counts as inside.
bool InBox(const GlyphPoint& point) {
  return point.x >= 0 && point.x <= kGlyphBoxSize && point.y >= 0 && point.y <= kGlyphBoxSize;
}

TEST(GlyphShapesTest, EveryShapeLiesInTheBoxAndHasItsPoints) {
  for (ButtonGlyph glyph : kGlyphs) {
    const std::string name = std::to_string(static_cast<int>(glyph));
    ASSERT_FALSE(GlyphShapes(glyph).empty()) << name;
    for (const GlyphShape& shape : GlyphShapes(glyph)) {
      switch (shape.kind) {
        case GlyphShapeKind::Ellipse:
        case GlyphShapeKind::Rect:
        case GlyphShapeKind::Arc:
          // Box-based shapes are checked by two corners, top-left and bottom-right; with
          // non-negative sizes that bounds the whole box.
          EXPECT_TRUE(InBox({shape.box.left, shape.box.top})) << name;
          EXPECT_TRUE(InBox({shape.box.left + shape.box.width, shape.box.top + shape.box.height}))
              << name;
          break;
        case GlyphShapeKind::Line:
          EXPECT_EQ(shape.points.size(), 2u) << name;
          break;
        case GlyphShapeKind::Polygon:
          EXPECT_GE(shape.points.size(), 3u) << name;
          break;
        case GlyphShapeKind::Curve:
          // A curve needs one starting point followed by whole groups of three, so 1, 4 or 7
          // points pass while 5 fails.
          EXPECT_EQ(shape.points.size() % 3, 1u) << name;
          break;
      }
      for (const GlyphPoint& point : shape.points)
        EXPECT_TRUE(InBox(point)) << name;
      // A shape with no pen and no fill would draw nothing, so each shape must have at least one
      // of the two.
      EXPECT_TRUE(shape.pen.drawn || shape.fill.kind != GlyphFillKind::None) << name;
    }
  }
}

TEST(GlyphShapesTest, TheRefreshRingIsOpenAndEndsInAHead) {
  const std::vector<GlyphShape>& shapes = GlyphShapes(ButtonGlyph::CircularArrow);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].kind, GlyphShapeKind::Arc);
  // The arc starts at 100 degrees and spans 290, which leaves a 70-degree gap that keeps the ring
  // open for the arrow head.
  EXPECT_EQ(shapes[0].startDegrees, 100);
  EXPECT_EQ(shapes[0].spanDegrees, 290);
  EXPECT_EQ(shapes[0].pen.end, GlyphLineEnd::Flat);
  EXPECT_EQ(shapes[1].kind, GlyphShapeKind::Polygon);
  EXPECT_EQ(shapes[1].points.size(), 3u);
}

TEST(GlyphShapesTest, TheStopPlateIsAnOctagonWithABar) {
  const std::vector<GlyphShape>& shapes = GlyphShapes(ButtonGlyph::StopPlate);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0].points.size(), 8u);
  EXPECT_EQ(shapes[0].fill.kind, GlyphFillKind::Linear);
  EXPECT_EQ(shapes[1].kind, GlyphShapeKind::Rect);
  EXPECT_EQ(shapes[1].fill.from.red, 255);
}

TEST(GlyphShapesTest, TheQuestionMarkIsABallAHookAndADot) {
  const std::vector<GlyphShape>& shapes = GlyphShapes(ButtonGlyph::QuestionMark);
  ASSERT_EQ(shapes.size(), 3u);
  EXPECT_EQ(shapes[0].kind, GlyphShapeKind::Ellipse);
  EXPECT_EQ(shapes[0].fill.kind, GlyphFillKind::Radial);
  EXPECT_EQ(shapes[1].kind, GlyphShapeKind::Curve);
  // Seven points make a start point plus two groups of three for the hook.
  EXPECT_EQ(shapes[1].points.size(), 7u);
  EXPECT_EQ(shapes[1].pen.end, GlyphLineEnd::Round);
  EXPECT_EQ(shapes[2].kind, GlyphShapeKind::Ellipse);
}

}  // namespace
}  // namespace halvane
