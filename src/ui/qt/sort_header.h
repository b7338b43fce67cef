#pragma once
#include <QHeaderView>

#include "view/connection_view_input.h"
#include "view/connection_view_model.h"

namespace halvane {

// The header of connectionView: 20 pixels, white, the caption under the pointer in the hot colour
// and the sort glyph on the view's sort column. Qt's own sorting stays off; presses and releases go
// to the view's input, and a caption click it counts is reported as the column pressed and released
// on, or -1 when those differ.
class SortHeader : public QHeaderView {
  Q_OBJECT
 public:
  SortHeader(const ConnectionViewModel& view, ConnectionViewInput& input,
             QWidget* parent = nullptr);

  int HotSection() const { return hotSection_; }
  // The width that shows the column's whole caption, with room for the sort glyph.
  int CaptionFitWidth(int logicalIndex) const;

 signals:
  void CaptionClicked(int column);

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  // Fitting a column to its contents fits its caption too.
  QSize sectionSizeFromContents(int logicalIndex) const override;

 private:
  void SetHotSection(int section);
  void PaintSortGlyph(QPainter* painter, const QRect& rect) const;

  const ConnectionViewModel& view_;
  ConnectionViewInput& input_;
  int hotSection_ = -1;
};

}  // namespace halvane
