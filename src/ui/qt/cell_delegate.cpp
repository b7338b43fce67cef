/*
 * Paints one table cell from the model's roles: the background from selection and tint, an
 * optional icon, the display text or else the hint elided to fit, the manage picture, grid lines
 * and the focus mark. The hot and focus rows are asked through callbacks at each paint, so the
 * delegate keeps no view state. TextWidthInCell and sizeHint use paint's margins, so widths
 * measured there match what paint draws.
 */
#include "ui/qt/cell_delegate.h"

#include <QPainter>

#include "ui/qt/connection_table_model.h"
#include "ui/qt/glyphs.h"
#include "ui/qt/window_style.h"
#include "view/columns.h"
#include "view/view_geometry.h"

namespace halvane {

namespace {
// The manage picture is drawn at this offset from the cell's top-left corner.
constexpr QPoint kManagePictureOffset(kManagePictureLeft, kManagePictureTop);
// Icons are drawn into a 16×16 square whatever the pixmap's size.
constexpr int kIconSize = 16;
}  // namespace

CellDelegate::CellDelegate(std::function<int()> hotRow, std::function<int()> focusRow,
                           QObject* parent)
    : QStyledItemDelegate(parent),
      managePicture_(ManagePicture()),
      hotRow_(std::move(hotRow)),
      focusRow_(std::move(focusRow)) {}

int CellDelegate::TextWidthInCell(const QModelIndex& index, int cellWidth) {
  // Mirrors paint's text rectangle: both text margins, plus the icon and its left margin when
  // there is one. For a 100-pixel cell with an icon, this gives 100 − 2·kCellTextMargin − 16 −
  // kCellIconMargin.
  int used = 2 * kCellTextMargin;
  if (index.data(Qt::DecorationRole).isValid())
    used += kIconSize + kCellIconMargin;
  return cellWidth - used;
}

namespace {

QColor ToQColor(const TintColour& colour) {
  return QColor(colour.red, colour.green, colour.blue);
}

// A dotted line above and below the row the keyboard acts on, across every cell.
void DrawFocusMark(QPainter* painter, const QRect& cell, bool selected) {
  painter->setPen(QPen(selected ? kSelectionTextColor : kCellTextColor, 1, Qt::DotLine));
  painter->drawLine(cell.left(), cell.top(), cell.right(), cell.top());
  // QRect's bottom() is top+height−1, and the grid line is drawn at bottom(). The mark sits one
  // pixel above, so the grid stays visible.
  painter->drawLine(cell.left(), cell.bottom() - 1, cell.right(), cell.bottom() - 1);
}

}  // namespace

void CellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  const QRect cell = option.rect;
  const bool selected = index.data(ConnectionTableModel::SelectedRole).toBool();
  const auto tint = static_cast<RowTint>(index.data(ConnectionTableModel::TintRole).toInt());
  // Tint colours apply only to unselected rows. The selection colour wins, except that a closed
  // row gets its own.
  const bool tinted = !selected && tint != RowTint::None;
  // A closed connection stays told apart when selected: a greyer green and slanted text.
  const bool selectedClosed = selected && tint == RowTint::Closed;
  // The painter is shared between cells, so save and restore keep this cell's pen and font from
  // leaking into the next.
  painter->save();
  painter->fillRect(cell, selectedClosed ? kClosedSelectionColor
                          : selected     ? kSelectionColor
                          : tinted       ? ToQColor(TintBackground(tint))
                                         : kCellColor);

  QRect textRect = cell.adjusted(kCellTextMargin, 0, -kCellTextMargin, 0);
  const QVariant icon = index.data(Qt::DecorationRole);
  if (icon.isValid()) {
    const QPixmap pixmap = icon.value<QPixmap>();
    // Centred vertically: in a 20-pixel cell, (20−16)/2 puts the icon 2 pixels from the top.
    painter->drawPixmap(cell.left() + kCellIconMargin, cell.top() + (cell.height() - kIconSize) / 2,
                        kIconSize, kIconSize, pixmap);
    // The text starts after the icon; the right margin set above stays.
    textRect.setLeft(cell.left() + kCellIconMargin + kIconSize + kCellTextMargin);
  }

  QString text = index.data(Qt::DisplayRole).toString();
  // An empty cell shows its hint instead, in the hint colour and never underlined.
  const bool hint = text.isEmpty();
  if (hint)
    text = index.data(ConnectionTableModel::HintRole).toString();
  if (!text.isEmpty()) {
    QFont font = option.font;
    // An empty callback means there is no hot row. A selected row is never underlined.
    const bool hot = !selected && hotRow_ && hotRow_() == index.row();
    font.setUnderline(hot && !hint);
    font.setItalic(selectedClosed);
    painter->setFont(font);
    painter->setPen(selected ? kSelectionTextColor
                    : hint   ? kCellHintColor
                    : tinted ? ToQColor(TintText(tint))
                             : kCellTextColor);
    // Text wider than textRect ends in an ellipsis.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width());
    // TextSingleLine stops a newline from splitting the text over two lines.
    const int alignment = index.data(Qt::TextAlignmentRole).toInt() | Qt::TextSingleLine;
    painter->drawText(textRect, alignment, shown);
  }

  if (index.column() == kManageColumn)
    painter->drawPixmap(cell.topLeft() + kManagePictureOffset, managePicture_);

  painter->setPen(kGridColor);
  // Only the right and bottom edges are drawn. Neighbouring cells supply the left and top, so each
  // grid line is drawn once.
  painter->drawLine(cell.topRight(), cell.bottomRight());
  painter->drawLine(cell.bottomLeft(), cell.bottomRight());
  // Each cell of the focus row draws its own part, so the mark spans the whole row.
  if (focusRow_ && focusRow_() == index.row())
    DrawFocusMark(painter, cell, selected);
  painter->restore();
}

QSize CellDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QString text = index.data(Qt::DisplayRole).toString();
  // The +1 leaves room for the grid line on the right edge. The height is always one view row.
  int width = QFontMetrics(option.font).horizontalAdvance(text) + 2 * kCellTextMargin + 1;
  if (index.data(Qt::DecorationRole).isValid())
    width += kIconSize + kCellIconMargin;
  return {width, kViewRowHeight};
}

}  // namespace halvane
