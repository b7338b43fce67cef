/*
 * Shows the form's connection list in a table view that mirrors the controller's view model rather
 * than keeping its own state. Mouse presses, releases, keys and typed characters go through input_
 * and the controller's HandleEvent. SyncFromModel then copies rows, selection and focus back into
 * the Qt model and selection model. While that copy runs, syncing_ stops the current-row signal
 * from writing back into the view model, and fitting_ keeps widths the view sets itself out of the
 * column store. The cell delegate reads hotRow_ and focused_ through lambdas to draw the hover and
 * focus marks.
 */
#include "ui/qt/connection_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <algorithm>
#include <optional>

#include "ui/qt/column_menu.h"
#include "ui/qt/plain_tool_tip.h"
#include "ui/qt/window_style.h"
#include "view/columns.h"
#include "view/view_geometry.h"

namespace halvane {
namespace {

// Maps Qt's button to the input logic's three kinds. Middle and extra buttons all become Other, so
// they neither select a row nor count as a click.
PointerButton ButtonOf(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton:
      return PointerButton::Left;
    case Qt::RightButton:
      return PointerButton::Right;
    default:
      return PointerButton::Other;
  }
}

}  // namespace

// header_ is handed input_, which is declared before it and so is already constructed. The
// delegate reads the current row only while the view has the focus, so a view without the focus
// draws no focus row.
ConnectionView::ConnectionView(MainWindowController& form, const PixmapImageStore& smallImages,
                               RowMenuPopup& menu, QWidget* parent)
    : QTableView(parent),
      controller_(form),
      menu_(menu),
      model_(new ConnectionTableModel(form, smallImages, this)),
      header_(new SortHeader(form.ViewModel(), input_, this)),
      delegate_(new CellDelegate([this] { return hotRow_; },
                                 [this] { return focused_ ? currentIndex().row() : -1; }, this)) {
  setHorizontalHeader(header_);
  setModel(model_);
  setItemDelegate(delegate_);
  setFont(WindowFont());
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Sorting stays with the controller: a caption click goes through CaptionClicked to
  // OnHeaderClicked, never through Qt's own sort.
  setSortingEnabled(false);
  setShowGrid(false);  // the cells draw the grid lines themselves
  setWordWrap(false);
  setMouseTracking(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setTabKeyNavigation(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setAutoScroll(false);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, kCellColor);
  setPalette(colours);

  verticalHeader()->hide();
  // Every row is kViewRowHeight high, and moveCursor divides the viewport height by it to get a
  // page's row count.
  verticalHeader()->setMinimumSectionSize(kViewRowHeight);
  verticalHeader()->setDefaultSectionSize(kViewRowHeight);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  SetUpColumns();

  connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { CurrentRowChanged(current); });
  // The controller may reorder the rows on a caption click, so the view syncs right after handling
  // it.
  connect(header_, &SortHeader::CaptionClicked, this, [this](int column) {
    controller_.HandleEvent([&] { controller_.OnHeaderClicked(column); });
    SyncFromModel();
  });
  // A right click on the header chooses columns; a column's new width is kept.
  header_->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header_, &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
    ColumnMenu columns(controller_, this);
    columns.exec(header_->viewport()->mapToGlobal(at));
  });
  // Only a width the user drags is stored. SetUpColumns runs before this connection exists, and
  // ShowColumn raises fitting_ around its own resize, so neither of their widths is recorded.
  connect(header_, &QHeaderView::sectionResized, this, [this](int column, int, int width) {
    if (!fitting_)
      controller_.Columns().Resized(column, width);
  });
  // By default the search clock counts milliseconds since construction, and SetSearchClock can
  // replace it.
  sinceStart_.start();
  searchClock_ = [this] { return sinceStart_.elapsed(); };
}

void ConnectionView::SetUpColumns() {
  header_->setMinimumSectionSize(8);
  // A caption longer than the column's width in the table, as in another language, widens it.
  for (const ColumnInfo& info : ViewColumns()) {
    // A fixed column keeps its table width. Any other column gets the larger of that width and the
    // caption's fit: a table width of 60 with a caption needing 75 gives 75.
    setColumnWidth(info.index, info.fixedWidth
                                   ? info.width
                                   : std::max(info.width, header_->CaptionFitWidth(info.index)));
    setColumnHidden(info.index, !info.visibleAtStart);
    header_->setSectionResizeMode(info.index,
                                  info.fixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
  }
  // Columns added later stand where the column table's display order puts them.
  const auto& order = DisplayOrder();
  // Fills visual slots from left to right. Each step moves the wanted logical column from wherever
  // it currently stands into the slot, and slots already filled are never touched again.
  for (int visual = 0; visual < kColumnCount; ++visual)
    header_->moveSection(header_->visualIndex(order[static_cast<std::size_t>(visual)]), visual);
}

void ConnectionView::ShowColumn(int column, bool shown) {
  const bool wasHidden = isColumnHidden(column);
  setColumnHidden(column, !shown);
  // Only a column going from hidden to shown is fitted; hiding a column, or showing one already
  // shown, keeps its width.
  if (!shown || !wasHidden)
    return;
  // The fit covers both the caption and the content of the rows in sight. A column already that
  // wide keeps its wider width.
  const int fit = std::max(header_->CaptionFitWidth(column), sizeHintForColumn(column));
  if (columnWidth(column) >= fit)
    return;
  fitting_ = true;
  setColumnWidth(column, fit);
  fitting_ = false;
}

// Walks visual positions so the result is the leftmost shown column after any moves. With every
// column hidden it falls back to column 0.
int ConnectionView::FirstVisibleColumn() const {
  for (int visual = 0; visual < kColumnCount; ++visual) {
    const int column = header_->logicalIndex(visual);
    if (!isColumnHidden(column))
      return column;
  }
  return 0;
}

// The row's place in the view, or -1 while the filter hides it.
int ConnectionView::PositionOf(const ListRow* row) const {
  const std::size_t position = controller_.Shown().PositionOf(row);
  return position == ShownRows::kHidden ? -1 : static_cast<int>(position);
}

void ConnectionView::SyncFromModel() {
  // The selection calls below fire currentRowChanged, and CurrentRowChanged ignores them while
  // this flag is set.
  syncing_ = true;
  model_->Refresh();
  QItemSelection selection;
  const ConnectionViewModel& vts = controller_.ViewModel();
  if (const ListRow* selected = vts.SelectedRow()) {
    const int position = PositionOf(selected);
    selection.select(model_->index(position, 0), model_->index(position, kColumnCount - 1));
  }
  // ClearAndSelect with an empty selection clears it when the view model has no selected row.
  selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
  const ListRow* focused = vts.FocusedRow();
  // NoUpdate moves only the current index and leaves the selection just set. No focused row clears
  // the current index.
  selectionModel()->setCurrentIndex(
      focused ? model_->index(PositionOf(focused), FirstVisibleColumn()) : QModelIndex(),
      QItemSelectionModel::NoUpdate);
  syncing_ = false;
  // Both viewports repaint because the delegate and the header take their state from the view
  // model and the view's own fields.
  viewport()->update();
  header_->viewport()->update();
}

void ConnectionView::SelectAndFocus(int position) {
  ListRow* row = model_->RowAt(position);
  // A position with no row behind it changes nothing.
  if (row == nullptr)
    return;
  controller_.ViewModel().SelectRow(row);
  controller_.ViewModel().FocusRow(row);
  viewport()->update();
}

// The user moved to another row: select it and keep it in sight. A refresh that moves the focused
// row leaves the view where it is.
void ConnectionView::CurrentRowChanged(const QModelIndex& current) {
  // Skips changes made by SyncFromModel and a cleared current index, so only the user's moves
  // reach the view model.
  if (syncing_ || !current.isValid())
    return;
  SelectAndFocus(current.row());
  scrollTo(current);
}

void ConnectionView::ShowFocusedRow() {
  // The scroll range still fits the rows shown before; lay the rows out first.
  executeDelayedItemsLayout();
  if (const ListRow* focused = controller_.ViewModel().FocusedRow()) {
    const int position = PositionOf(focused);
    // A row the filter hides has position -1 and is not scrolled to.
    if (position >= 0)
      scrollTo(model_->index(position, FirstVisibleColumn()));
  }
}

// Only the six list moves are taken over. Left, Right and every other action return none and stay
// with QTableView.
std::optional<RowMove> ConnectionView::RowMoveOf(CursorAction action) {
  switch (action) {
    case MoveUp:
      return RowMove::Up;
    case MoveDown:
      return RowMove::Down;
    case MovePageUp:
      return RowMove::PageUp;
    case MovePageDown:
      return RowMove::PageDown;
    case MoveHome:
      return RowMove::First;
    case MoveEnd:
      return RowMove::Last;
    default:
      return std::nullopt;
  }
}

// The keys move between rows as in a list: Home and End go to the first and the last row.
QModelIndex ConnectionView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const std::optional<RowMove> move = RowMoveOf(action);
  if (!move)
    return QTableView::moveCursor(action, modifiers);
  const QModelIndex current = currentIndex();
  // Counts the rows that fit whole: a 400-pixel viewport with 20-pixel rows gives a page of 20.
  const int pageRows = viewport()->height() / kViewRowHeight;
  // Without a current row, RowAfterMove gets none. A none result becomes an invalid index, which
  // leaves the current row where it is.
  const std::optional<std::size_t> target = RowAfterMove(
      *move,
      current.isValid() ? std::optional(static_cast<std::size_t>(current.row())) : std::nullopt,
      static_cast<std::size_t>(model_->rowCount()), static_cast<std::size_t>(pageRows));
  if (!target)
    return {};
  // The column stays where it was, or becomes the leftmost shown column when nothing was current.
  return model_->index(static_cast<int>(*target),
                       current.isValid() ? current.column() : FirstVisibleColumn());
}

void ConnectionView::focusInEvent(QFocusEvent* event) {
  // The repaint shows or hides the focus mark the delegate draws from focused_.
  focused_ = true;
  QTableView::focusInEvent(event);
  viewport()->update();
}

void ConnectionView::focusOutEvent(QFocusEvent* event) {
  focused_ = false;
  QTableView::focusOutEvent(event);
  viewport()->update();
}

void ConnectionView::ShowMenuIfAsked(bool show, const QPoint& screenPosition) {
  // The menu shown is whatever MenuOpener's Menu() holds once the handler has run.
  if (show)
    menu_.PopUp(controller_.MenuOpener().Menu(), screenPosition);
}

void ConnectionView::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const QModelIndex cell = indexAt(at);
  const PointerButton button = ButtonOf(event->button());
  // input_ learns of the press, its column and whether it hit a row before the selection changes
  // below.
  input_.RowsPressed(button, columnAt(at.x()), cell.isValid());
  // Either button selects and focuses the row under the pointer before any menu shows.
  if (button != PointerButton::Other && cell.isValid())
    SelectAndFocus(cell.row());
  QTableView::mousePressEvent(event);
}

void ConnectionView::mouseReleaseEvent(QMouseEvent* event) {
  // The base handling runs first. A left release outside the viewport reports kNoColumn to input_,
  // and only a column it gives back leads to the form's click handler.
  QTableView::mouseReleaseEvent(event);
  const QPoint at = event->position().toPoint();
  const bool inRows = viewport()->rect().contains(at);
  if (event->button() == Qt::LeftButton) {
    const std::optional<int> clicked =
        input_.RowsLeftReleased(inRows ? columnAt(at.x()) : ConnectionViewModel::kNoColumn);
    if (!clicked)
      return;
    bool show = false;
    // The handler runs inside HandleEvent, so its answer is captured by reference. A menu, if
    // asked for, opens at the cursor.
    controller_.HandleEvent([&] { show = controller_.MenuOpener().ForClick(*clicked); });
    ShowMenuIfAsked(show, QCursor::pos());
  } else if (event->button() == Qt::RightButton && inRows) {
    // Over empty space below the rows indexAt gives row -1, and ForRow gets whatever RowAt returns
    // for it.
    ListRow* row = model_->RowAt(indexAt(at).row());
    bool show = false;
    controller_.HandleEvent([&] { show = controller_.MenuOpener().ForRow(row); });
    ShowMenuIfAsked(show, event->globalPosition().toPoint());
  }
}

void ConnectionView::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableView::mouseDoubleClickEvent(event);
  // The base handling runs first; whether this button's double click runs a command is decided by
  // ConnectionViewInput.
  if (ConnectionViewInput::DoubleClickRunsCommand(ButtonOf(event->button())))
    emit DoubleClicked();
}

void ConnectionView::contextMenuEvent(QContextMenuEvent* event) {
  // The event is accepted in every case so it goes no further up the widgets.
  event->accept();
  // A mouse menu opens on the right button's release; here only the menu key counts.
  if (event->reason() == QContextMenuEvent::Keyboard)
    OpenMenuFromKeyboard();
}

// The menu key or Shift+F10: the menu of the focused row, below it.
void ConnectionView::OpenMenuFromKeyboard() {
  ListRow* below = nullptr;
  controller_.HandleEvent([&] { below = controller_.MenuOpener().ForMenuKey(); });
  // ForMenuKey gives the row to open the menu under, or null to open nothing.
  if (below == nullptr)
    return;
  // The menu's corner is the bottom-left of that row's leftmost shown cell, mapped to the screen.
  const QRect cell = visualRect(model_->index(PositionOf(below), FirstVisibleColumn()));
  ShowMenuIfAsked(true, viewport()->mapToGlobal(cell.bottomLeft()));
}

void ConnectionView::mouseMoveEvent(QMouseEvent* event) {
  const int row = indexAt(event->position().toPoint()).row();
  // Repaints only when the pointer crosses to another row. Over empty space the row is -1, the
  // same value as after leaving.
  if (row != hotRow_) {
    hotRow_ = row;
    viewport()->update();
  }
  QTableView::mouseMoveEvent(event);
}

void ConnectionView::leaveEvent(QEvent* event) {
  hotRow_ = -1;
  viewport()->update();
  QTableView::leaveEvent(event);
}

namespace {

// The view's command keys; none for any other key.
std::optional<ViewKey> CommandKeyOf(const QKeyEvent* event) {
  // F5 and Enter count with any modifiers, and C only with Control. Delete alone ends the process,
  // while Ctrl+Delete closes the connection.
  const bool control = event->modifiers() & Qt::ControlModifier;
  switch (event->key()) {
    case Qt::Key_F5:
      return ViewKey::Refresh;
    case Qt::Key_C:
      return control ? std::optional(ViewKey::CopyReport) : std::nullopt;
    case Qt::Key_Delete:
      return control ? ViewKey::CloseConnection : ViewKey::EndProcess;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return ViewKey::Details;
    default:
      return std::nullopt;
  }
}

}  // namespace

// Ctrl+1 to Ctrl+9 sort by the first to the ninth sortable column shown, as its caption's click.
bool ConnectionView::SortKeyPressed(const QKeyEvent* event) {
  const int key = event->key();
  // Control must be the only modifier, so Ctrl+Shift+1 is no sort key. Subtracting Key_0 gives 1
  // to 9, so Ctrl+3 passes 3.
  if (event->modifiers() != Qt::ControlModifier || key < Qt::Key_1 || key > Qt::Key_9)
    return false;
  controller_.HandleEvent([&] { controller_.OnSortKey(key - Qt::Key_0); });
  SyncFromModel();
  // After a re-sort the focused row may have moved out of sight.
  ShowFocusedRow();
  return true;
}

void ConnectionView::keyPressEvent(QKeyEvent* event) {
  // Shift+F10 counts with no other modifier, the same as the menu key.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    event->accept();
    OpenMenuFromKeyboard();
    return;
  }
  if (SortKeyPressed(event)) {
    event->accept();
    return;
  }
  if (const std::optional<ViewKey> key = CommandKeyOf(event)) {
    event->accept();
    controller_.HandleEvent([&] { controller_.OnViewKey(*key); });
    SyncFromModel();
    return;
  }
  const QString text = event->text();
  // Text counts as typed when it is printable and has no Control, Alt or Meta. Shift is allowed,
  // so capital letters search too.
  const bool typed =
      !text.isEmpty() && text.at(0).isPrint() &&
      !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  if (!typed) {
    // Everything else, including the moves handled by moveCursor, goes to the table.
    QTableView::keyPressEvent(event);
    return;
  }
  event->accept();
  if (!SearchTyped(text))
    QApplication::beep();
}

bool ConnectionView::SearchTyped(const QString& text) {
  // input_ gets the text as UTF-8, the clock's time for measuring pauses, the disabled-text string
  // and the shown rows.
  const IncrementalSearch::Result result =
      input_.Typed(controller_.ViewModel(), text.toStdString(), searchClock_(),
                   controller_.Texts().textNotEnabled, &controller_.Shown());
  if (result == IncrementalSearch::Result::NotFound)
    return false;
  SyncFromModel();
  if (const ListRow* focused = controller_.ViewModel().FocusedRow())
    scrollTo(model_->index(PositionOf(focused), FirstVisibleColumn()));
  return true;
}

bool ConnectionView::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    // Every tooltip event on the rows is taken here, so the base class never shows its own.
    ShowCellToolTip(static_cast<QHelpEvent*>(event));
    return true;
  }
  return QTableView::viewportEvent(event);
}

// A tooltip with the whole text, only for a cell whose text does not fit.
void ConnectionView::ShowCellToolTip(QHelpEvent* event) {
  const QModelIndex cell = indexAt(event->pos());
  const QString text = cell.isValid() ? cell.data(Qt::DisplayRole).toString() : QString();
  const QRect place = visualRect(cell);
  // Measures the text in the view's font against the room the delegate leaves in the cell's width.
  // An empty or fitting cell also hides any tooltip still up.
  if (text.isEmpty() ||
      fontMetrics().horizontalAdvance(text) <= CellDelegate::TextWidthInCell(cell, place.width())) {
    QToolTip::hideText();
    event->ignore();
    return;
  }
  // Passing the cell's rect keeps the tooltip up only while the pointer stays in that cell.
  QToolTip::showText(event->globalPos(), PlainToolTip(text), viewport(), place);
}

}  // namespace halvane
