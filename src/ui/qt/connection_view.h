#pragma once
#include <QElapsedTimer>
#include <QTableView>
#include <cstdint>
#include <functional>
#include <optional>

#include "app/main_window_controller.h"
#include "ui/qt/cell_delegate.h"
#include "ui/qt/connection_table_model.h"
#include "ui/qt/row_menu_popup.h"
#include "ui/qt/sort_header.h"
#include "view/connection_view_input.h"
#include "view/row_move.h"

namespace halvane {

// connectionView: the connection list. It draws what the form's view model holds; the user's
// clicks, menu requests and typed characters go through the view's input logic to the form's
// handlers.
class ConnectionView : public QTableView {
  Q_OBJECT
 public:
  ConnectionView(MainWindowController& form, const PixmapImageStore& smallImages,
                 RowMenuPopup& menu, QWidget* parent = nullptr);

  // The model's rows, order, selection or focus changed: show them.
  void SyncFromModel();
  // Scrolls the focused row into sight, as after the filter changed.
  void ShowFocusedRow();
  // Shows or hides a column; a column shown gets at least the width its caption and the rows in
  // sight need.
  void ShowColumn(int column, bool shown);
  int HotRow() const { return hotRow_; }
  // The clock the incremental search measures its pauses with, in milliseconds.
  void SetSearchClock(std::function<std::int64_t()> nowMs) { searchClock_ = std::move(nowMs); }
  ConnectionTableModel& TableModel() { return *model_; }
  SortHeader& Header() { return *header_; }

 signals:
  // A double click of the left button in the rows area.
  void DoubleClicked();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool viewportEvent(QEvent* event) override;

 private:
  void SetUpColumns();
  void SelectAndFocus(int position);
  void CurrentRowChanged(const QModelIndex& current);
  void ShowMenuIfAsked(bool show, const QPoint& screenPosition);
  void OpenMenuFromKeyboard();
  bool SortKeyPressed(const QKeyEvent* event);
  static std::optional<RowMove> RowMoveOf(CursorAction action);
  bool SearchTyped(const QString& text);
  void ShowCellToolTip(QHelpEvent* event);
  int FirstVisibleColumn() const;
  int PositionOf(const ListRow* row) const;

  MainWindowController& controller_;
  RowMenuPopup& menu_;
  ConnectionViewInput input_;  // before header_, which reports to it
  ConnectionTableModel* model_;
  SortHeader* header_;
  CellDelegate* delegate_;
  bool focused_ = false;
  QElapsedTimer sinceStart_;
  std::function<std::int64_t()> searchClock_;
  int hotRow_ = -1;
  bool syncing_ = false;
  bool fitting_ = false;  // a width the view chose, not the user
};

}  // namespace halvane
