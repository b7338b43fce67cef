#pragma once
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

namespace halvane {

// Paints one cell of connectionView: white, or the selection green over the whole row whether or
// not the view has the focus; the process icon before the text of the process column; the manage
// picture in the manage column; the grid lines on the right and bottom edges; the hot row's text
// underlined.
class CellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  // `hotRow` is the row under the pointer; `focusRow` the row that shows the keyboard focus mark
  // (-1: none, while the view has no focus).
  CellDelegate(std::function<int()> hotRow, std::function<int()> focusRow,
               QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The width the cell's text gets, for the tooltip of texts that do not fit.
  static int TextWidthInCell(const QModelIndex& index, int cellWidth);

 private:
  QPixmap managePicture_;
  std::function<int()> hotRow_;
  std::function<int()> focusRow_;
};

}  // namespace halvane
