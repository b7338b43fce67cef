/*
 * Draws each ButtonGlyph from the shapes GlyphShapes gives for it, in design coordinates of a
 * kGlyphBoxSize square, onto a GlyphCanvas filled with kMask. Each bitmap goes into a masked image
 * list in which kMask becomes transparent; the disabled image is greyed first, with kMask kept.
 * The manage picture is drawn as solid rectangles on white, in units of kManagePictureWidth.
 */
#include "ui/win32/glyphs.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "app/glyph_shapes.h"
#include "ui/win32/glyph_canvas.h"
#include "view/view_geometry.h"

namespace halvane {
namespace {

// The canvas background; ImageList_AddMasked turns pixels of this colour transparent, and Greyed
// leaves them as they are.
constexpr COLORREF kMask = RGB(255, 0, 255);
constexpr double kPi = 3.14159265358979323846;

COLORREF ToColour(const GlyphColour& colour) {
  return RGB(colour.red, colour.green, colour.blue);
}

// GDI fills with one colour: a gradient is drawn in the colour half way along it.
COLORREF FillColour(const GlyphFill& fill) {
  if (fill.kind == GlyphFillKind::Solid)
    return ToColour(fill.from);
  // Each channel is the integer mean of the two ends; from (0, 100, 200) to (100, 200, 50) gives
  // (50, 150, 125).
  return RGB((fill.from.red + fill.to.red) / 2, (fill.from.green + fill.to.green) / 2,
             (fill.from.blue + fill.to.blue) / 2);
}

// The shapes' coordinates on a canvas of its own size.
class ShapePainter {
 public:
  explicit ShapePainter(GlyphCanvas& canvas) : canvas_(canvas), dc_(canvas.Dc()) {}

  void Draw(const GlyphShape& shape) {
    const HGDIOBJ pen = MakePen(shape.pen);
    const HGDIOBJ brush = shape.fill.kind == GlyphFillKind::None
                              ? GetStockObject(NULL_BRUSH)
                              : CreateSolidBrush(FillColour(shape.fill));
    // The pen and brush are selected back out before they are deleted, because GDI does not delete
    // an object while it is selected into a DC.
    const HGDIOBJ oldPen = SelectObject(dc_, pen);
    const HGDIOBJ oldBrush = SelectObject(dc_, brush);
    DrawOutline(shape);
    SelectObject(dc_, oldPen);
    SelectObject(dc_, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);  // a stock object ignores it
  }

 private:
  int At(double design) const { return canvas_.At(design, kGlyphBoxSize); }
  POINT At(const GlyphPoint& point) const { return POINT{At(point.x), At(point.y)}; }

  std::vector<POINT> At(const std::vector<GlyphPoint>& points) const {
    std::vector<POINT> scaled;
    for (const GlyphPoint& point : points)
      scaled.push_back(At(point));
    return scaled;
  }

  HGDIOBJ MakePen(const GlyphPen& pen) const {
    if (!pen.drawn)
      return GetStockObject(NULL_PEN);
    // Square caps with bevelled joins unless the pen asks for round or flat ends.
    DWORD end = PS_ENDCAP_SQUARE | PS_JOIN_BEVEL;
    if (pen.end == GlyphLineEnd::Round)
      end = PS_ENDCAP_ROUND | PS_JOIN_ROUND;
    else if (pen.end == GlyphLineEnd::Flat)
      end = PS_ENDCAP_FLAT | PS_JOIN_BEVEL;
    const LOGBRUSH colour{BS_SOLID, ToColour(pen.colour), 0};
    // The width is at least one pixel, so thin design lines still show at small sizes.
    const DWORD width = static_cast<DWORD>(std::max(1, At(pen.width)));
    // Only a geometric pen takes end caps and joins.
    return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | end, width, &colour, 0, nullptr);
  }

  // A point on the ellipse in `box` at `degrees` counter-clockwise from three o'clock.
  POINT OnEllipse(const GlyphBox& box, double degrees) const {
    const double radians = degrees * kPi / 180;
    // The sine is subtracted because y grows downward: in a box at 0, 0 of 10 x 10, 0 degrees
    // gives (10, 5) and 90 degrees gives (5, 0).
    return At(GlyphPoint{box.left + box.width / 2 * (1 + std::cos(radians)),
                         box.top + box.height / 2 * (1 - std::sin(radians))});
  }

  // Without an outline the whole rectangle is filled; Rectangle would leave its last row and
  // column out.
  void DrawRect(const GlyphShape& shape, const RECT& area) {
    if (shape.pen.drawn) {
      Rectangle(dc_, area.left, area.top, area.right, area.bottom);
      return;
    }
    // FillRect paints with the brush the Draw method selected.
    FillRect(dc_, &area, static_cast<HBRUSH>(GetCurrentObject(dc_, OBJ_BRUSH)));
  }

  void DrawOutline(const GlyphShape& shape) {
    const GlyphBox& box = shape.box;
    const int left = At(box.left), top = At(box.top);
    const int right = At(box.left + box.width), bottom = At(box.top + box.height);
    switch (shape.kind) {
      case GlyphShapeKind::Ellipse:
        Ellipse(dc_, left, top, right, bottom);
        return;
      case GlyphShapeKind::Rect:
        DrawRect(shape, RECT{left, top, right, bottom});
        return;
      case GlyphShapeKind::Polygon: {
        const std::vector<POINT> corners = At(shape.points);
        Polygon(dc_, corners.data(), static_cast<int>(corners.size()));
        return;
      }
      case GlyphShapeKind::Line:
        // A line uses the first two points, so its shape needs at least two.
        MoveToEx(dc_, At(shape.points[0].x), At(shape.points[0].y), nullptr);
        LineTo(dc_, At(shape.points[1].x), At(shape.points[1].y));
        return;
      case GlyphShapeKind::Arc: {
        const POINT from = OnEllipse(box, shape.startDegrees);
        const POINT to = OnEllipse(box, shape.startDegrees + shape.spanDegrees);
        // Arc draws from `from` to `to` in the DC's arc direction, so counter-clockwise has to be
        // set first to match OnEllipse's angles; the direction stays set on the DC afterwards.
        SetArcDirection(dc_, AD_COUNTERCLOCKWISE);
        Arc(dc_, left, top, right, bottom, from.x, from.y, to.x, to.y);
        return;
      }
      case GlyphShapeKind::Curve: {
        const std::vector<POINT> points = At(shape.points);
        // PolyBezier takes a start point and then three points for each segment.
        PolyBezier(dc_, points.data(), static_cast<DWORD>(points.size()));
        return;
      }
    }
  }

  GlyphCanvas& canvas_;
  HDC dc_;
};

void Draw(ButtonGlyph glyph, GlyphCanvas& canvas) {
  ShapePainter painter(canvas);
  for (const GlyphShape& shape : GlyphShapes(glyph))
    painter.Draw(shape);
}

HBITMAP GlyphBitmap(ButtonGlyph glyph, int size, bool greyed) {
  // The canvas starts as kMask, so everything the shapes leave undrawn becomes transparent in the
  // list.
  GlyphCanvas canvas(size, size, kMask);
  Draw(glyph, canvas);
  if (greyed)
    canvas.Greyed(kMask);
  return canvas.TakeBitmap();
}

void AddMasked(HIMAGELIST list, HBITMAP bitmap) {
  // ImageList_AddMasked copies the image into the list, so the bitmap is deleted right after.
  ImageList_AddMasked(list, bitmap, kMask);
  DeleteObject(bitmap);
}

}  // namespace

HIMAGELIST MakeGlyphImageList(ButtonGlyph glyph, int size) {
  // Room for the six states from the start, with no growth.
  const HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 6, 0);
  if (list == nullptr)
    return nullptr;
  // normal, hot, pressed, disabled, defaulted, stylus hot
  for (bool greyed : {false, false, false, true, false, false})
    AddMasked(list, GlyphBitmap(glyph, size, greyed));
  return list;
}

HBITMAP MakeManagePicture(int width, int height) {
  constexpr int kDesignWidth = kManagePictureWidth;
  // Coordinates are in units of kManagePictureWidth and scaled by the canvas width on both axes.
  GlyphCanvas canvas(width, height, RGB(255, 255, 255));
  // The window: a grey frame, an orange title bar, a white client area.
  canvas.FillRect(1, 1, 18, 17, RGB(120, 120, 120), kDesignWidth);
  canvas.FillRect(2, 2, 17, 16, RGB(255, 255, 255), kDesignWidth);
  canvas.FillRect(2, 2, 17, 5, RGB(250, 140, 20), kDesignWidth);
  // The green plus sign in the client area.
  canvas.FillRect(8, 7, 11, 15, RGB(20, 160, 40), kDesignWidth);
  // The half coordinates are rounded by At, so at 96 DPI the bar runs from 6 to 14 (lround rounds
  // halves away from zero).
  canvas.FillRect(5.5, 9.5, 13.5, 12.5, RGB(20, 160, 40), kDesignWidth);
  return canvas.TakeBitmap();
}

}  // namespace halvane
