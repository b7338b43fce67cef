#pragma once
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "connlist/list_view.h"
#include "view/column_table.h"
#include "view/text_ranks.h"

namespace halvane {

enum class SortDirection { Ascending, Descending };

class ListRow {
 public:
  ListRow() = default;
  explicit ListRow(ConnectionRow rec) : record(std::move(rec)) {}
  ConnectionRow record;
  // Free for a front end's own bookkeeping of the row (the Qt model: when it last announced it).
  std::uint32_t frontEndMark = 0;
  // Position in display order. With the fields above and below it keeps a row to 360 bytes, so
  // that each row's allocation takes 16 bytes fewer: its selection is the model's SelectedRow.
  std::uint32_t index = 0;
  std::uint64_t serial = 0;  // names the row for its life; a later row never gets the same
};

// The rows of the connection view in display order, with selection, focus and sort state.
// Toolkit-neutral: a front end draws what it says and forwards input to it. One row at a time
// is selected.
class ConnectionViewModel : public IListView {
 public:
  static constexpr int kNoColumn = -1;

  ConnectionRow* RecordOf(ListRow* row) override { return row ? &row->record : nullptr; }
  void DeleteRow(ListRow* row) override;
  ListRow* FirstRow() override { return rows_.empty() ? nullptr : rows_.front().get(); }
  ListRow* NextRow(ListRow* row) override;
  void SelectRow(ListRow* row) override;
  void FocusRow(ListRow* row) override { focused_ = row; }
  std::size_t SelectedCount() const override { return selected_ ? 1 : 0; }
  std::size_t RowCount() const override { return rows_.size(); }
  void TakeKeyboardFocus() override { hasKeyboardFocus_ = true; }
  void Repaint() override { ++repaints_; }
  std::uint64_t Generation() const override { return generation_; }
  // Changes whenever rows are added or deleted, but not when they are only put in another order.
  std::uint64_t RowSetGeneration() const { return rowSetGeneration_; }
  ListRow* MergeRows(const std::vector<ListRow*>& removed, RowAdditions additions) override;

  ListRow* RowAt(std::size_t index) const override { return rows_[index].get(); }
  ListRow* FocusedRow() const { return focused_; }
  // Whether the last fill or refresh added the row (a later one has not run since).
  bool AddedByLastMerge(const ListRow* row) const { return row->serial > serialBeforeLastMerge_; }
  ListRow* SelectedRow() const { return selected_; }
  bool IsSelected(const ListRow* row) const { return row != nullptr && row == selected_; }
  int SortColumn() const { return sortColumn_; }
  SortDirection Direction() const { return direction_; }
  // Changing the column or the direction sorts at once, as the header does.
  void SetSortColumn(int column);
  void SetDirection(SortDirection direction);
  bool HasKeyboardFocus() const { return hasKeyboardFocus_; }
  int RepaintCount() const { return repaints_; }
  // Sorts all rows by the current sort column and direction: after cells of the sort column
  // changed in place (host names that arrived).
  void SortRows();

 protected:
  // Appends a row with an empty record; the view re-sorts at once, before the caller fills it.
  ListRow* AddRow();

 private:
  using RowList = std::vector<std::unique_ptr<ListRow>>;
  static constexpr std::size_t kNoRow = ~std::size_t{0};

  void SortListByComparison(RowList& rows) const;
  std::vector<CellValue> SortCells(const RowList& rows) const;
  void PlaceRows(RowList& rows, const std::optional<TextRanks>& ranks) const;
  bool ColumnOrdersRows() const;
  // Only for a column that orders rows.
  // Returns the position of the first row removed (the row count when none was).
  std::size_t RemoveRows(const std::vector<ListRow*>& removed);
  RowList OrderBeforeFinalSort(RowList& added);
  bool KeptRowsStaySorted(const RowList& added) const;
  ListRow* MergeIntoSortedRows(RowList& added, const ListRow* newest, bool findFirst,
                               std::size_t& firstMoved);
  ListRow* FirstBeforeFinalSort(const RowList& order, std::size_t newestAt,
                                const std::vector<CellValue>& cells,
                                const std::optional<TextRanks>& ranks) const;
  void Renumber(std::size_t from);
  ListRow* Numbered(ListRow* row) {
    row->serial = ++lastSerial_;
    return row;
  }

  RowList rows_;
  std::uint64_t generation_ = 0;
  std::uint64_t rowSetGeneration_ = 0;
  std::uint64_t lastSerial_ = 0;
  std::uint64_t serialBeforeLastMerge_ = 0;
  ListRow* focused_ = nullptr;
  ListRow* selected_ = nullptr;
  int sortColumn_ = Index(Column::Process);
  SortDirection direction_ = SortDirection::Ascending;
  bool hasKeyboardFocus_ = false;
  int repaints_ = 0;
  // The rows stand in the order the sort column and direction give (RankTexts found an order),
  // and no sort text of theirs changed since.
  bool inSortOrder_ = false;
};

}  // namespace halvane
