#pragma once
#include <vector>

#include "app/button_glyph.h"

namespace halvane {

// The glyph buttons' pictures as vector shapes in a square box kGlyphBoxSize units wide, x to the
// right and y down, each front end drawing them with its own painter, in order, at its own size.
inline constexpr int kGlyphBoxSize = 16;

struct GlyphPoint {
  double x = 0;
  double y = 0;
};

struct GlyphBox {
  double left = 0;
  double top = 0;
  double width = 0;
  double height = 0;
};

struct GlyphColour {
  int red = 0;
  int green = 0;
  int blue = 0;
  int alpha = 255;
};

// The ends of open lines; a round end also rounds the corners between the segments.
enum class GlyphLineEnd { Square, Flat, Round };

struct GlyphPen {
  bool drawn = false;  // false: no outline
  GlyphColour colour;
  double width = 1;
  GlyphLineEnd end = GlyphLineEnd::Square;
};

// None, one colour, or a gradient from `from` to `to`: along the line from `start` to `end`
// (Linear), or outwards from `start` to `radius` (Radial).
enum class GlyphFillKind { None, Solid, Linear, Radial };

struct GlyphFill {
  GlyphFillKind kind = GlyphFillKind::None;
  GlyphColour from;
  GlyphColour to;
  GlyphPoint start;
  GlyphPoint end;
  double radius = 0;
};

enum class GlyphShapeKind {
  Ellipse,  // in `box`
  Rect,     // `box`
  Polygon,  // closed through `points`
  Line,     // from points[0] to points[1]
  Arc,      // on the ellipse in `box`: `spanDegrees` from `startDegrees`, counter-clockwise
            // from three o'clock
  Curve,    // from points[0], cubic segments of three points each (two controls, the end)
};

struct GlyphShape {
  GlyphShapeKind kind = GlyphShapeKind::Rect;
  GlyphBox box;
  std::vector<GlyphPoint> points;
  double startDegrees = 0;
  double spanDegrees = 0;
  GlyphPen pen;
  GlyphFill fill;
};

// The shapes of one picture, in drawing order.
const std::vector<GlyphShape>& GlyphShapes(ButtonGlyph glyph);

}  // namespace halvane
