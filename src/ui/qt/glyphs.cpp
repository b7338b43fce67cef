/*
 * Draws the window's pictures in code. Each button glyph comes from a toolkit-neutral list of
 * shapes: every shape becomes a QPen, a QBrush and one QPainter call, drawn in order with
 * antialiasing. GreyForm makes the disabled look pixel by pixel. The manage picture and the
 * generic program picture are painted from fixed rectangles; the generic one is scaled from a
 * 16-unit grid to any size and pixel ratio.
 */
#include "ui/qt/glyphs.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "app/glyph_shapes.h"
#include "view/view_geometry.h"

namespace halvane {

namespace {

// The transparent fill is needed because a new QPixmap's pixels are uninitialised.
QPixmap TransparentPixmap(int width, int height) {
  QPixmap pixmap(width, height);
  pixmap.fill(Qt::transparent);
  return pixmap;
}

QColor ToQColor(const GlyphColour& colour) {
  return QColor(colour.red, colour.green, colour.blue, colour.alpha);
}

QPointF ToQPoint(const GlyphPoint& point) {
  return QPointF(point.x, point.y);
}

QRectF ToQRect(const GlyphBox& box) {
  return QRectF(box.left, box.top, box.width, box.height);
}

QPen ToQPen(const GlyphPen& pen) {
  // A pen that is not drawn becomes Qt::NoPen, so the shape is filled without an outline.
  if (!pen.drawn)
    return Qt::NoPen;
  switch (pen.end) {
    case GlyphLineEnd::Round:
      return QPen(ToQColor(pen.colour), pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    case GlyphLineEnd::Flat:
      // A flat end keeps QPen's default join.
      return QPen(ToQColor(pen.colour), pen.width, Qt::SolidLine, Qt::FlatCap);
    case GlyphLineEnd::Square:
      break;
  }
  // Square ends use QPen's defaults for a given colour and width: a square cap and a bevel join.
  return QPen(ToQColor(pen.colour), pen.width);
}

template <typename Gradient>
QBrush WithStops(Gradient gradient, const GlyphFill& fill) {
  gradient.setColorAt(0, ToQColor(fill.from));
  gradient.setColorAt(1, ToQColor(fill.to));
  return gradient;
}

QBrush ToQBrush(const GlyphFill& fill) {
  switch (fill.kind) {
    case GlyphFillKind::Solid:
      return ToQColor(fill.from);
    case GlyphFillKind::Linear:
      return WithStops(QLinearGradient(ToQPoint(fill.start), ToQPoint(fill.end)), fill);
    case GlyphFillKind::Radial:
      // The radial gradient's focal point is its centre.
      return WithStops(QRadialGradient(ToQPoint(fill.start), fill.radius), fill);
    case GlyphFillKind::None:
      break;
  }
  // A None fill gets no brush, so only the outline is drawn.
  return Qt::NoBrush;
}

QPolygonF ToQPolygon(const std::vector<GlyphPoint>& points) {
  QPolygonF polygon;
  for (const GlyphPoint& point : points)
    polygon << ToQPoint(point);
  return polygon;
}

// The points are a start point followed by triples of control, control and end. A point that does
// not complete a triple is skipped. For example, 7 points make two curves, while 6 points make one
// curve and leave the last two unused.
QPainterPath ToQPath(const std::vector<GlyphPoint>& points) {
  QPainterPath path;
  path.moveTo(ToQPoint(points.front()));
  for (std::size_t i = 1; i + 2 < points.size(); i += 3)
    path.cubicTo(ToQPoint(points[i]), ToQPoint(points[i + 1]), ToQPoint(points[i + 2]));
  return path;
}

void DrawShape(QPainter& painter, const GlyphShape& shape) {
  painter.setPen(ToQPen(shape.pen));
  painter.setBrush(ToQBrush(shape.fill));
  switch (shape.kind) {
    case GlyphShapeKind::Ellipse:
      return painter.drawEllipse(ToQRect(shape.box));
    case GlyphShapeKind::Rect:
      return painter.drawRect(ToQRect(shape.box));
    case GlyphShapeKind::Polygon:
      return painter.drawPolygon(ToQPolygon(shape.points));
    case GlyphShapeKind::Line:
      // Only the first two points of a line are drawn.
      return painter.drawLine(ToQPoint(shape.points[0]), ToQPoint(shape.points[1]));
    case GlyphShapeKind::Arc:
      // Qt's angles are in sixteenths of a degree.
      return painter.drawArc(ToQRect(shape.box), qRound(shape.startDegrees * 16),
                             qRound(shape.spanDegrees * 16));
    case GlyphShapeKind::Curve:
      return painter.drawPath(ToQPath(shape.points));
  }
}

}  // namespace

QPixmap ButtonGlyphPicture(ButtonGlyph glyph) {
  // Button glyphs are kGlyphBoxSize square and transparent, so the button face shows through.
  QPixmap pixmap = TransparentPixmap(kGlyphBoxSize, kGlyphBoxSize);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, true);
  for (const GlyphShape& shape : GlyphShapes(glyph))
    DrawShape(painter, shape);
  return pixmap;
}

QPixmap GreyForm(const QPixmap& glyph) {
  // ARGB32 makes pixelColor report the real alpha whatever the source pixmap's format.
  QImage image = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor color = image.pixelColor(x, y);
      // A light grey of the same brightness, a little faded.
      const int level = 110 + qGray(color.rgb()) / 2;
      // Examples: opaque black (grey 0) becomes level 110 at alpha 191, and white (grey 255)
      // becomes 237 at alpha 191, so every colour lands in the 110–237 band.
      image.setPixelColor(x, y, QColor(level, level, level, color.alpha() * 3 / 4));
    }
  }
  return QPixmap::fromImage(image);
}

QPixmap ManagePicture() {
  QPixmap pixmap(kManagePictureWidth, kManagePictureHeight);
  // Unlike the glyphs, this picture has an opaque white background.
  pixmap.fill(Qt::white);
  QPainter painter(&pixmap);
  // The window: frame, orange title bar, white client area.
  painter.setPen(QColor(90, 90, 90));
  painter.setBrush(Qt::white);
  painter.drawRect(1, 2, 13, 11);
  painter.fillRect(2, 3, 12, 3, QColor(255, 140, 0));
  painter.fillRect(11, 4, 2, 1, Qt::white);
  painter.setPen(QColor(190, 190, 190));
  painter.drawLine(4, 8, 10, 8);
  painter.drawLine(4, 10, 8, 10);
  // The green plus, bottom right, with a white rim over the window.
  painter.fillRect(12, 8, 5, 9, Qt::white);
  painter.fillRect(10, 10, 9, 5, Qt::white);
  const QColor green(20, 160, 40);
  painter.fillRect(13, 9, 3, 7, green);
  painter.fillRect(11, 11, 7, 3, green);
  return pixmap;
}

QPixmap GenericProgramPicture(int size, qreal pixelRatio) {
  // Size in device pixels. For example, size 16 at ratio 1.5 gives a 24 x 24 pixmap that lays out
  // as 16 x 16.
  const int pixels = qRound(size * pixelRatio);
  QPixmap pixmap = TransparentPixmap(pixels, pixels);
  pixmap.setDevicePixelRatio(pixelRatio);
  QPainter painter(&pixmap);
  // Everything below is drawn on a 16-unit grid. This scale maps it to `size` layout pixels, so
  // size 32 doubles every rectangle.
  painter.scale(size / 16.0, size / 16.0);
  painter.setPen(QColor(70, 90, 130));
  painter.setBrush(Qt::white);
  painter.drawRect(1, 2, 13, 11);
  painter.fillRect(2, 3, 12, 3, QColor(60, 110, 200));
  painter.fillRect(3, 8, 6, 1, QColor(160, 160, 160));
  painter.fillRect(3, 10, 9, 1, QColor(160, 160, 160));
  return pixmap;
}

}  // namespace halvane
