#include "ui/qt/connection_table_model.h"

#include "view/columns.h"
#include "view/visible_text.h"

namespace halvane {

ConnectionTableModel::ConnectionTableModel(TFormNetrova& form, const PixmapImageStore& smallImages,
                                           QObject* parent)
    : QAbstractTableModel(parent), form_(form), smallImages_(smallImages) {}

int ConnectionTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : shownRows_;
}

int ConnectionTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

ListRow* ConnectionTableModel::RowAt(int position) const {
  const ConnectionViewModel& view = form_.VTS();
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
      return QString::fromStdString(VisibleText(form_.VTSGetText(row, column)));
    case Qt::DecorationRole: {
      const QPixmap icon = smallImages_.Pixmap(form_.VTSGetImageIndex(row, column));
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::TextAlignmentRole: {
      const bool centred =
          ViewColumns()[static_cast<std::size_t>(column)].align == ColumnAlign::Center;
      return static_cast<int>((centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case SelectedRole:
      return row->selected;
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
    return QString::fromUtf8(info.caption);
  if (role == Qt::TextAlignmentRole)
    return static_cast<int>((info.align == ColumnAlign::Center ? Qt::AlignHCenter : Qt::AlignLeft) |
                            Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags ConnectionTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ConnectionTableModel::Refresh() {
  const int rows = static_cast<int>(form_.VTS().RowCount());
  if (OnlyReordered())
    AnnounceNewOrder();
  else
    AnnounceNewCount(rows);
  NoteShownRows();
  if (rows > 0)
    emit dataChanged(index(0, 0), index(rows - 1, kColumnCount - 1));
}

// No row was added or deleted since the last announcement, but the order changed.
bool ConnectionTableModel::OnlyReordered() const {
  const ConnectionViewModel& view = form_.VTS();
  return view.Generation() != shownGeneration_ && view.RowSetGeneration() == shownRowSet_ &&
         shownOrder_.size() == view.RowCount() && shownRows_ == static_cast<int>(view.RowCount());
}

void ConnectionTableModel::AnnounceNewOrder() {
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& old : before) {
    const ListRow* row = shownOrder_[static_cast<std::size_t>(old.row())];
    after.push_back(index(static_cast<int>(row->index), old.column()));
  }
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Rows were added or deleted: the count changes at the end of the list.
void ConnectionTableModel::AnnounceNewCount(int rows) {
  if (rows > shownRows_) {
    beginInsertRows(QModelIndex(), shownRows_, rows - 1);
    shownRows_ = rows;
    endInsertRows();
  } else if (rows < shownRows_) {
    beginRemoveRows(QModelIndex(), rows, shownRows_ - 1);
    shownRows_ = rows;
    endRemoveRows();
  }
}

void ConnectionTableModel::NoteShownRows() {
  const ConnectionViewModel& view = form_.VTS();
  if (view.Generation() == shownGeneration_ && shownOrder_.size() == view.RowCount())
    return;
  shownOrder_.resize(view.RowCount());
  for (std::size_t i = 0; i < shownOrder_.size(); ++i)
    shownOrder_[i] = view.RowAt(i);
  shownGeneration_ = view.Generation();
  shownRowSet_ = view.RowSetGeneration();
}

}  // namespace halvane
