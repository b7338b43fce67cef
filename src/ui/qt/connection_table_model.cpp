#include "ui/qt/connection_table_model.h"

#include <unordered_map>

#include "text/ui_text.h"
#include "view/columns.h"
#include "view/visible_text.h"

namespace halvane {

ConnectionTableModel::ConnectionTableModel(MainWindowController& form,
                                           const PixmapImageStore& smallImages, QObject* parent)
    : QAbstractTableModel(parent), controller_(form), smallImages_(smallImages) {}

int ConnectionTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int ConnectionTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

ListRow* ConnectionTableModel::RowAt(int position) const {
  if (announcing_) {
    if (position < 0 || static_cast<std::size_t>(position) >= shown_.size())
      return nullptr;
    return shown_[static_cast<std::size_t>(position)].row;
  }
  const ShownRows& view = controller_.Shown();
  if (position < 0 || static_cast<std::size_t>(position) >= view.RowCount())
    return nullptr;
  return view.RowAt(static_cast<std::size_t>(position));
}

QVariant ConnectionTableModel::data(const QModelIndex& index, int role) const {
  ListRow* row = RowAt(index.row());
  if (row == nullptr)
    return {};
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(VisibleText(controller_.Appearance().CellText(row, column)));
    case Qt::DecorationRole: {
      const QPixmap icon =
          smallImages_.Pixmap(controller_.Appearance().CellImageIndex(row, column));
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::TextAlignmentRole: {
      const bool centred =
          ViewColumns()[static_cast<std::size_t>(column)].align == ColumnAlign::Center;
      return static_cast<int>((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case SelectedRole:
      return controller_.ViewModel().IsSelected(row);
    case TintRole:
      return static_cast<int>(controller_.Appearance().RowTintOf(row));
    case HintRole:
      return QString::fromStdString(
          VisibleText(controller_.Appearance().CellHintText(row, column)));
    default:
      return {};
  }
}

QVariant ConnectionTableModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
    return {};
  const ColumnInfo& info = ViewColumns()[static_cast<std::size_t>(section)];
  if (role == Qt::DisplayRole)
    return QString::fromUtf8(Tr(info.caption));
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>((info.align == ColumnAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags ConnectionTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ConnectionTableModel::Refresh() {
  const ShownRows& view = controller_.Shown();
  const bool changed = view.Generation() != shownGeneration_ || shown_.size() != view.RowCount();
  if (changed && !SameRowsAsShown()) {
    announcing_ = true;
    const bool inOrder = PairKeptRowsInOrder();
    if (!inOrder)
      PairKeptRows();
    RemoveGoneRows();
    if (!inOrder)
      ReorderKeptRows();
    InsertNewRows();
    MarkShownRows();
    announcing_ = false;
  }
  shownGeneration_ = view.Generation();
  announcedRowsGeneration_ = view.Filtered() ? kNoGeneration : controller_.ViewModel().Generation();
  const int rows = static_cast<int>(shown_.size());
  if (rows > 0)
    emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
}

// Whether the view shows the rows announced, in the same order (a merge that changed no row, a
// repaint): then there is nothing to announce.
bool ConnectionTableModel::SameRowsAsShown() const {
  const ShownRows& view = controller_.Shown();
  const std::size_t count = view.RowCount();
  if (count != shown_.size())
    return false;
  // Unfiltered, the rows are all the view's: their generation tells whether any changed.
  if (!view.Filtered() && controller_.ViewModel().Generation() == announcedRowsGeneration_)
    return true;
  for (std::size_t i = 0; i < count; ++i)
    if (view.RowAt(i)->serial != shown_[i].serial)
      return false;
  return true;
}

// Pairs the announced rows with the view's rows in one walk, when the rows kept stand in the
// order they were announced in: a row of the view marked at the last announcement is kept, any
// other is new. False when a kept row stands out of order; the rows that went are left null.
bool ConnectionTableModel::PairKeptRowsInOrder() {
  const ShownRows& view = controller_.Shown();
  for (ShownRow& shown : shown_)
    shown.row = nullptr;
  std::size_t at = 0;
  for (std::size_t i = 0; i < view.RowCount(); ++i) {
    ListRow* row = view.RowAt(i);
    if (row->frontEndMark != announcement_)
      continue;
    while (at < shown_.size() && shown_[at].serial != row->serial)
      ++at;
    if (at == shown_.size())
      return false;
    shown_[at++].row = row;
  }
  return true;
}

// The rows announced that the view still shows, wherever they now stand; the others null.
void ConnectionTableModel::PairKeptRows() {
  const ShownRows& view = controller_.Shown();
  std::unordered_map<std::uint64_t, ListRow*> current;
  current.reserve(view.RowCount());
  for (std::size_t i = 0; i < view.RowCount(); ++i)
    current.emplace(view.RowAt(i)->serial, view.RowAt(i));
  for (ShownRow& shown : shown_) {
    const auto found = current.find(shown.serial);
    shown.row = found == current.end() ? nullptr : found->second;
  }
}

// Every row now announced is marked, so that the next announcement knows it without a look-up.
void ConnectionTableModel::MarkShownRows() {
  ++announcement_;
  for (const ShownRow& shown : shown_)
    shown.row->frontEndMark = announcement_;
}

// Rows that went (null) are removed, a run of neighbours at a time, from the bottom up.
void ConnectionTableModel::RemoveGoneRows() {
  for (std::size_t end = shown_.size(); end > 0;) {
    if (shown_[end - 1].row != nullptr) {
      --end;
      continue;
    }
    std::size_t begin = end - 1;
    while (begin > 0 && shown_[begin - 1].row == nullptr)
      --begin;
    beginRemoveRows(QModelIndex(), static_cast<int>(begin), static_cast<int>(end - 1));
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(begin),
                 shown_.begin() + static_cast<std::ptrdiff_t>(end));
    endRemoveRows();
    end = begin;
  }
}

// The rows kept take the order they have in the view among themselves; indexes held follow.
void ConnectionTableModel::ReorderKeptRows() {
  const ShownRows& view = controller_.Shown();
  std::unordered_map<std::uint64_t, std::size_t> keptAt;  // serial -> position among the kept
  keptAt.reserve(shown_.size());
  for (const ShownRow& shown : shown_)
    keptAt.emplace(shown.serial, 0);
  std::vector<ShownRow> order;
  order.reserve(shown_.size());
  for (std::size_t i = 0; i < view.RowCount(); ++i) {
    ListRow* row = view.RowAt(i);
    const auto kept = keptAt.find(row->serial);
    if (kept == keptAt.end())
      continue;
    kept->second = order.size();
    order.push_back({row->serial, row});
  }
  bool moved = false;
  for (std::size_t i = 0; i < order.size() && !moved; ++i)
    moved = order[i].serial != shown_[i].serial;
  if (!moved)
    return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& old : before) {
    const std::size_t to = keptAt.at(shown_[static_cast<std::size_t>(old.row())].serial);
    after.push_back(index(static_cast<int>(to), old.column()));
  }
  shown_ = std::move(order);
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// New rows are inserted where they stand in the view, a run of neighbours at a time, from the
// top down.
void ConnectionTableModel::InsertNewRows() {
  const ShownRows& view = controller_.Shown();
  for (std::size_t at = 0; at < view.RowCount();) {
    if (at < shown_.size() && shown_[at].serial == view.RowAt(at)->serial) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    const std::uint64_t nextKept = at < shown_.size() ? shown_[at].serial : 0;
    while (end < view.RowCount() && view.RowAt(end)->serial != nextKept)
      ++end;
    beginInsertRows(QModelIndex(), static_cast<int>(at), static_cast<int>(end - 1));
    std::vector<ShownRow> run;
    run.reserve(end - at);
    for (std::size_t i = at; i < end; ++i)
      run.push_back({view.RowAt(i)->serial, view.RowAt(i)});
    shown_.insert(shown_.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
    endInsertRows();
    at = end;
  }
}

}  // namespace halvane
