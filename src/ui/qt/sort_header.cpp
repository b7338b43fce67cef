/*
 * Draws the connection view's header itself and passes mouse input to ConnectionViewInput, which
 * decides what counts as a caption click. A press first resets the input with kNoColumn, then Qt's
 * sectionPressed reports the caption under the press; the release reports the column under the
 * pointer, and CaptionClicked is emitted with whatever HeaderReleased returns. The sort column and
 * direction are read from ConnectionViewModel on every paint, and the hot caption follows mouse
 * moves and leave events.
 */
#include "ui/qt/sort_header.h"

#include <QMouseEvent>
#include <QPainter>

#include "ui/qt/window_style.h"
#include "view/column_table.h"
#include "view/view_geometry.h"

namespace halvane {

namespace {
// Room left and right of a caption, and between caption and sort glyph.
constexpr int kCaptionPadding = 4;
constexpr int kGlyphWidth = 8;
}  // namespace

SortHeader::SortHeader(const ConnectionViewModel& view, ConnectionViewInput& input, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), view_(view), input_(input) {
  // A fixed height, so the header never follows the font or the style.
  setFixedHeight(kViewHeaderHeight);
  setSectionsClickable(true);
  setSectionsMovable(false);
  // Qt's own sort indicator stays off; PaintSortGlyph draws the glyph.
  setSortIndicatorShown(false);
  setHighlightSections(false);
  setStretchLastSection(false);
  // Needed so move events arrive with no button held, for the hot caption.
  setMouseTracking(true);
  setFont(WindowFont(kHeaderFontPixels));
  // White also right of the last caption.
  QPalette colours = palette();
  colours.setColor(QPalette::Button, kHeaderColor);
  colours.setColor(QPalette::Window, kHeaderColor);
  setPalette(colours);
  // Qt reports a press on a caption here, and not when the press grabs a divider.
  connect(this, &QHeaderView::sectionPressed, this,
          [this](int section) { input_.HeaderPressed(section); });
}

void SortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  painter->save();
  painter->fillRect(rect, kHeaderColor);
  painter->setPen(kHeaderLineColor);
  painter->drawLine(rect.topRight(), rect.bottomRight());
  painter->drawLine(rect.bottomLeft(), rect.bottomRight());

  const bool sorted = logicalIndex == view_.SortColumn();
  // Example: a section 0..99 gives caption space 4..95; sorted, the right edge moves to 95 − 8 − 4
  // = 83, leaving the glyph its room.
  QRect captionRect = rect.adjusted(kCaptionPadding, 0, -kCaptionPadding, -1);
  if (sorted)
    captionRect.setRight(captionRect.right() - kGlyphWidth - kCaptionPadding);
  const QString caption =
      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
  const int alignment =
      model() ? model()->headerData(logicalIndex, Qt::Horizontal, Qt::TextAlignmentRole).toInt()
              : int(Qt::AlignLeft | Qt::AlignVCenter);
  painter->setFont(font());
  painter->setPen(logicalIndex == hotSection_ ? kHeaderHotColor : kHeaderTextColor);
  // Too long a caption is cut with an ellipsis at the right.
  painter->drawText(
      captionRect, alignment,
      painter->fontMetrics().elidedText(caption, Qt::ElideRight, captionRect.width()));
  if (sorted)
    PaintSortGlyph(painter, rect);
  painter->restore();
}

int SortHeader::CaptionFitWidth(int logicalIndex) const {
  const QString caption =
      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
  const ColumnInfo* info = FindColumn(logicalIndex);
  // Glyph room only for columns that sort on click; an unknown column gets none. Example: a
  // caption 50 wide needs 50 + 8 + 12 + 1 = 71 when sortable, else 59.
  const int glyphRoom = info != nullptr && info->clickSorts ? kGlyphWidth + kCaptionPadding : 0;
  return fontMetrics().horizontalAdvance(caption) + 2 * kCaptionPadding + glyphRoom + 1;
}

QSize SortHeader::sectionSizeFromContents(int logicalIndex) const {
  return {CaptionFitWidth(logicalIndex), kViewHeaderHeight};
}

// A small triangle at the right end of the caption: pointing up ascending, down descending.
void SortHeader::PaintSortGlyph(QPainter* painter, const QRect& rect) const {
  // Example: for a section 0..99 the glyph spans x 87..95, 4 pixels high around the middle.
  const double right = rect.right() - kCaptionPadding;
  const double left = right - kGlyphWidth;
  const double middle = rect.center().y() + 0.5;
  QPolygonF triangle;
  if (view_.Direction() == SortDirection::Ascending)
    triangle << QPointF(left, middle + 2) << QPointF(right, middle + 2)
             << QPointF((left + right) / 2, middle - 2);
  else
    triangle << QPointF(left, middle - 2) << QPointF(right, middle - 2)
             << QPointF((left + right) / 2, middle + 2);
  painter->setRenderHint(QPainter::Antialiasing, true);
  painter->setPen(Qt::NoPen);
  painter->setBrush(QColor(110, 110, 110));
  painter->drawPolygon(triangle);
}

void SortHeader::paintEvent(QPaintEvent* event) {
  QHeaderView::paintEvent(event);
  // The header stays white right of the last caption, where the style would paint its own.
  const int end = length() - offset();
  const QRect empty(end, 0, viewport()->width() - end, viewport()->height());
  if (empty.width() <= 0)
    return;
  QPainter painter(viewport());
  painter.fillRect(empty, kHeaderColor);
  painter.setPen(kHeaderLineColor);
  painter.drawLine(empty.bottomLeft(), empty.bottomRight());
}

void SortHeader::mousePressEvent(QMouseEvent* event) {
  // A press that grabs a divider emits no sectionPressed, so the input keeps kNoColumn and that
  // press counts as no caption.
  input_.HeaderPressed(ConnectionViewModel::kNoColumn);  // until Qt reports a caption
  QHeaderView::mousePressEvent(event);
}

void SortHeader::mouseReleaseEvent(QMouseEvent* event) {
  // The base class runs first, so a divider drag is ended before the click is judged.
  QHeaderView::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton)
    return;
  const QPoint at = event->position().toPoint();
  // A release outside the header counts as no column.
  const int released =
      rect().contains(at) ? logicalIndexAt(at.x()) : ConnectionViewModel::kNoColumn;
  if (const std::optional<int> clicked = input_.HeaderReleased(released))
    emit CaptionClicked(*clicked);
}

void SortHeader::mouseMoveEvent(QMouseEvent* event) {
  // logicalIndexAt gives -1 right of the last caption, the same value leaveEvent sets.
  SetHotSection(logicalIndexAt(event->position().toPoint().x()));
  QHeaderView::mouseMoveEvent(event);
}

void SortHeader::leaveEvent(QEvent* event) {
  SetHotSection(-1);
  QHeaderView::leaveEvent(event);
}

void SortHeader::SetHotSection(int section) {
  if (section == hotSection_)
    return;
  hotSection_ = section;
  // The whole viewport repaints, so both the old and the new hot caption are redrawn.
  viewport()->update();
}

}  // namespace halvane
