#pragma once
#include <QAbstractTableModel>
#include <cstdint>
#include <vector>

#include "app/main_window_controller.h"
#include "ui/qt/icon_backends.h"

namespace halvane {

// The rows of connectionView as Qt sees them. Virtual: nothing is stored per cell; every text comes
// from CellText, as VisibleText shows it, and the process icon from CellImageIndex when the view
// asks.
class ConnectionTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  // HintRole: the grey text of an empty cell (RowAppearance::CellHintText).
  enum Role { SelectedRole = Qt::UserRole + 1, TintRole, HintRole };

  ConnectionTableModel(MainWindowController& form, const PixmapImageStore& smallImages,
                       QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The row at a display position, or null.
  ListRow* RowAt(int position) const;
  // The rows changed: announces what happened to them since the last call, as Qt's views and
  // accessibility expect it (rows that went as removed, new rows as inserted where they now
  // stand, rows put in another order as a new layout, so that the selection and the current
  // index follow their rows), then repaints every cell, keeping the scroll place.
  void Refresh();

 private:
  struct ShownRow {
    std::uint64_t serial;
    ListRow* row;  // null once the row has gone
  };

  bool SameRowsAsShown() const;
  bool PairKeptRowsInOrder();
  void PairKeptRows();
  void RemoveGoneRows();
  void ReorderKeptRows();
  void InsertNewRows();
  void MarkShownRows();

  MainWindowController& controller_;
  const PixmapImageStore& smallImages_;
  std::vector<ShownRow> shown_;  // the rows as announced so far, in display order
  bool announcing_ = false;      // while true, positions follow `shown_`, not the view
  std::uint64_t shownGeneration_ = 0;
  std::uint32_t announcement_ = 1;  // the mark of the rows of the last announcement
  // The view's generation when all its rows were announced, unfiltered (else kNoGeneration).
  static constexpr std::uint64_t kNoGeneration = ~std::uint64_t{0};
  std::uint64_t announcedRowsGeneration_ = kNoGeneration;
};

}  // namespace halvane
