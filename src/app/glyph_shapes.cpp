/*
 * Builds the five button pictures as lists of vector shapes in the 16-unit box. Small helpers fill
 * in GlyphShape: Boxed for box-based kinds, Through for point-based kinds, plus pen and fill
 * makers. Each picture function lists its shapes in drawing order, so later shapes are painted
 * over earlier ones. GlyphShapes builds every list once, on its first call, and hands out
 * references to them.
 */
#include "app/glyph_shapes.h"

#include <utility>

namespace halvane {
namespace {

constexpr GlyphColour kWhite{255, 255, 255};
// Default pen: drawn is false, so the shape has no outline.
constexpr GlyphPen kNoPen{};
// Default fill: kind is None, so the shape is not filled.
constexpr GlyphFill kNoFill{};

// Square is the default line end. Curves that need rounded joins ask for Round.
GlyphPen Pen(GlyphColour colour, double width, GlyphLineEnd end = GlyphLineEnd::Square) {
  return {true, colour, width, end};
}

GlyphFill Solid(GlyphColour colour) {
  // Both gradient ends get the same colour, so a painter that only reads `from` or `to` still gets
  // the right colour.
  return {GlyphFillKind::Solid, colour, colour, {}, {}, 0};
}

GlyphFill Linear(GlyphColour from, GlyphColour to, GlyphPoint start, GlyphPoint end) {
  return {GlyphFillKind::Linear, from, to, start, end, 0};
}

GlyphFill Radial(GlyphColour from, GlyphColour to, GlyphPoint centre, double radius) {
  // The centre goes in `start`; `end` stays unused for a radial fill.
  return {GlyphFillKind::Radial, from, to, centre, {}, radius};
}

// Box-based shapes leave `points` empty.
GlyphShape Boxed(GlyphShapeKind kind, GlyphBox box, GlyphPen pen, GlyphFill fill) {
  GlyphShape shape;
  shape.kind = kind;
  shape.box = box;
  shape.pen = pen;
  shape.fill = fill;
  return shape;
}

GlyphShape Ellipse(GlyphBox box, GlyphPen pen, GlyphFill fill) {
  return Boxed(GlyphShapeKind::Ellipse, box, pen, fill);
}

GlyphShape Rect(GlyphBox box, GlyphFill fill) {
  return Boxed(GlyphShapeKind::Rect, box, kNoPen, fill);
}

GlyphShape Arc(GlyphBox box, double startDegrees, double spanDegrees, GlyphPen pen) {
  // An arc is never filled, whatever fill is passed.
  GlyphShape shape = Boxed(GlyphShapeKind::Arc, box, pen, kNoFill);
  shape.startDegrees = startDegrees;
  shape.spanDegrees = spanDegrees;
  return shape;
}

// Point-based shapes leave `box` at zero.
GlyphShape Through(GlyphShapeKind kind, std::vector<GlyphPoint> points, GlyphPen pen,
                   GlyphFill fill) {
  GlyphShape shape;
  shape.kind = kind;
  shape.points = std::move(points);
  shape.pen = pen;
  shape.fill = fill;
  return shape;
}

GlyphShape Polygon(std::vector<GlyphPoint> corners, GlyphPen pen, GlyphFill fill) {
  return Through(GlyphShapeKind::Polygon, std::move(corners), pen, fill);
}

GlyphShape Line(GlyphPoint from, GlyphPoint to, GlyphPen pen) {
  // A line is exactly two points, points[0] to points[1], as GlyphShapeKind::Line reads them.
  return Through(GlyphShapeKind::Line, {from, to}, pen, kNoFill);
}

GlyphShape Curve(std::vector<GlyphPoint> points, GlyphPen pen) {
  return Through(GlyphShapeKind::Curve, std::move(points), pen, kNoFill);
}

// A blue ball with a white question mark: a hook and a dot.
std::vector<GlyphShape> QuestionMark() {
  // The ball fills the box with a half-unit margin (0.5 to 15.5). The hook's 7 points are a start
  // plus two cubic segments of three points each, ending at (8, 10). The dot is centred at (8,
  // 12.5), just below the hook's end.
  return {
      Ellipse({0.5, 0.5, 15, 15}, Pen({15, 60, 160}, 1),
              Radial({110, 170, 255}, {20, 80, 200}, {6, 5}, 10)),
      Curve(
          {{5.3, 6.0}, {5.3, 2.6}, {10.7, 2.6}, {10.7, 5.8}, {10.7, 7.8}, {8.0, 7.8}, {8.0, 10.0}},
          Pen(kWhite, 2.0, GlyphLineEnd::Round)),
      Ellipse({6.8, 11.3, 2.4, 2.4}, kNoPen, Solid(kWhite)),
  };
}

// A green arrow pointing down onto a grey bar.
std::vector<GlyphShape> DownArrow() {
  return {
      Polygon(
          {{5.5, 0.5}, {10.5, 0.5}, {10.5, 6.5}, {14.5, 6.5}, {8.0, 13.0}, {1.5, 6.5}, {5.5, 6.5}},
          Pen({15, 100, 25}, 1), Linear({90, 200, 90}, {20, 130, 30}, {0, 0}, {16, 0})),
      Line({2, 15}, {14, 15}, Pen({60, 60, 60}, 1.5)),
  };
}

// A blue globe with two patches of land, meridians and parallels.
std::vector<GlyphShape> Globe() {
  // The ball is used twice: once for the fill and land, and again at the end for the rim, so the
  // rim is drawn over the ends of the grid lines.
  constexpr GlyphBox kBall{0.5, 0.5, 15, 15};
  constexpr GlyphColour kLand{60, 170, 70};
  const GlyphPen grid = Pen({255, 255, 255, 170}, 0.8);
  return {
      Ellipse(kBall, kNoPen, Radial({150, 210, 255}, {30, 110, 210}, {5, 5}, 11)),
      Ellipse({3, 3.5, 5, 4}, kNoPen, Solid(kLand)),
      Ellipse({8.5, 8.5, 4.5, 4}, kNoPen, Solid(kLand)),
      Ellipse({4.5, 0.5, 7, 15}, grid, kNoFill),
      Line({8, 0.5}, {8, 15.5}, grid),
      Line({0.5, 8}, {15.5, 8}, grid),
      Line({2, 4.3}, {14, 4.3}, grid),
      Line({2, 11.7}, {14, 11.7}, grid),
      Ellipse(kBall, Pen({20, 70, 160}, 1), kNoFill),
  };
}

// A green open ring with an arrow head at its open end, pointing on around the ring.
std::vector<GlyphShape> CircularArrow() {
  constexpr GlyphColour kGreen{30, 150, 40};
  return {
      Arc({2.5, 2.5, 11, 11}, 100, 290, Pen(kGreen, 2.4, GlyphLineEnd::Flat)),
      Polygon({{7.0, 0.0}, {7.0, 6.6}, {11.5, 3.3}}, kNoPen, Solid(kGreen)),
  };
}

// A red octagon with a white bar.
std::vector<GlyphShape> StopPlate() {
  return {
      Polygon(
          {{5, 0.5}, {11, 0.5}, {15.5, 5}, {15.5, 11}, {11, 15.5}, {5, 15.5}, {0.5, 11}, {0.5, 5}},
          Pen({140, 10, 10}, 1), Linear({250, 90, 80}, {190, 20, 20}, {0, 0}, {0, 16})),
      Rect({3.5, 6.8, 9, 2.4}, Solid(kWhite)),
  };
}

}  // namespace

const std::vector<GlyphShape>& GlyphShapes(ButtonGlyph glyph) {
  // These function-local statics are built once, on the first call, and live until the program
  // ends, so the references returned stay valid.
  static const std::vector<GlyphShape> questionMark = QuestionMark();
  static const std::vector<GlyphShape> downArrow = DownArrow();
  static const std::vector<GlyphShape> globe = Globe();
  static const std::vector<GlyphShape> circularArrow = CircularArrow();
  static const std::vector<GlyphShape> stopPlate = StopPlate();
  switch (glyph) {
    case ButtonGlyph::QuestionMark:
      return questionMark;
    case ButtonGlyph::DownArrow:
      return downArrow;
    case ButtonGlyph::Globe:
      return globe;
    case ButtonGlyph::CircularArrow:
      return circularArrow;
    case ButtonGlyph::StopPlate:
      break;
  }
  // StopPlate, and any value outside the listed cases, both end here.
  return stopPlate;
}

}  // namespace halvane
