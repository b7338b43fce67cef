// The merge of a fill or refresh into the view: removed rows go, added rows are placed where
// adding them one by one would have put them, and all rows are sorted once.
#include <algorithm>

#include "view/column_table.h"
#include "view/connection_view_model.h"
#include "view/row_compare.h"

namespace halvane {
namespace {

// The columns whose text a row changes after it was added (ConnectionRow): the state and the mark,
// the traffic and the remote host. Rows sorted by any other column stay in order from one merge to
// the next.
bool ColumnChangesInPlace(int column) {
  switch (FindColumn(column)->column) {
    case Column::State:
    case Column::Note:
    case Column::BytesSent:
    case Column::BytesReceived:
    case Column::SendRate:
    case Column::ReceiveRate:
    case Column::RemoteHost:
      return true;
    default:
      return false;
  }
}

// A text RankTexts cannot place (see there): the rows holding one are placed by comparisons.
bool HoldsZeroByte(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

}  // namespace

std::size_t ConnectionViewModel::RemoveRows(const std::vector<ListRow*>& removed) {
  std::size_t first = rows_.size();
  if (removed.empty())
    return first;
  std::vector<char> gone(rows_.size(), 0);
  for (ListRow* row : removed) {
    gone[row->index] = 1;
    first = std::min<std::size_t>(first, row->index);
    if (focused_ == row)
      focused_ = nullptr;
    if (selected_ == row)
      selected_ = nullptr;
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i)
    if (!gone[i])
      rows_[kept++] = std::move(rows_[i]);
  rows_.resize(kept);
  return first;
}

// Adding rows one by one, each addition sorting while the new record is empty, leaves every
// earlier row in sorted place and the newest one where an empty text goes. Equal rows then
// stand, ascending, later additions before earlier ones before kept rows (empty fields: kept
// rows, then additions in order); descending, kept rows then additions in order. This takes the
// kept and the added rows into that order, for the final stable sort.
ConnectionViewModel::RowList ConnectionViewModel::OrderBeforeFinalSort(RowList& added) {
  RowList order;
  order.reserve(rows_.size() + added.size());
  if (direction_ == SortDirection::Ascending) {
    for (std::size_t i = added.size(); i-- > 0;)
      if (!IsEmptyCell(SortCellOf(added[i]->record, sortColumn_)))
        order.push_back(std::move(added[i]));
    for (auto& row : rows_)
      order.push_back(std::move(row));
    for (auto& row : added)
      if (row)
        order.push_back(std::move(row));
  } else {
    for (auto& row : rows_)
      order.push_back(std::move(row));
    for (auto& row : added)
      order.push_back(std::move(row));
  }
  rows_.clear();
  return order;
}

// Before the final sort the first row is the first of the others (every row but the newest
// addition, `newestAt` in `order`) in sorted order, or, ascending, the newest row when none of
// the others has an empty sort field. `order` holds the others in the order in which equal rows
// stand, so the first of the best ones wins. The ranks of the texts tell which is best without a
// look at the rows; without ranks the rows are compared.
ListRow* ConnectionViewModel::FirstBeforeFinalSort(const RowList& order, std::size_t newestAt,
                                                   const std::vector<CellValue>& cells,
                                                   const std::optional<TextRanks>& ranks) const {
  const bool ascending = direction_ == SortDirection::Ascending;
  auto better = [&](std::size_t a, std::size_t b) {
    if (ranks)
      return ascending ? ranks->ofText[a] < ranks->ofText[b] : ranks->ofText[a] > ranks->ofText[b];
    const int result = CompareRows(&order[a]->record, &order[b]->record, sortColumn_);
    return ascending ? result < 0 : result > 0;
  };
  std::size_t best = kNoRow;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (i != newestAt && (best == kNoRow || better(i, best)))
      best = i;
  ListRow* newest = newestAt == kNoRow ? nullptr : order[newestAt].get();
  if (ascending && newest && (best == kNoRow || !IsEmptyCell(cells[best])))
    return newest;
  return best == kNoRow ? newest : order[best].get();
}

// Whether the rows kept are in sorted order still and the added rows' texts have an order among
// them: then the merge only places the added rows among the kept ones.
bool ConnectionViewModel::KeptRowsStaySorted(const RowList& added) const {
  if (!inSortOrder_ || ColumnChangesInPlace(sortColumn_))
    return false;
  return std::none_of(added.begin(), added.end(), [this](const auto& row) {
    return HoldsZeroByte(SortCellOf(row->record, sortColumn_).rest);
  });
}

// The order the final sort gives when the kept rows are sorted already (KeptRowsStaySorted):
// each added row goes, by a binary search, where the stable sort of OrderBeforeFinalSort's order
// puts it: before the kept rows it equals when it stands before them there, else after them.
// `firstMoved` is the first position whose row changed. With `findFirst`, returns the row that
// was first before the final sort (FirstBeforeFinalSort), found among the added rows and the
// first kept row alone.
ListRow* ConnectionViewModel::MergeIntoSortedRows(RowList& added, const ListRow* newest,
                                                  bool findFirst, std::size_t& firstMoved) {
  const bool ascending = direction_ == SortDirection::Ascending;
  const int column = sortColumn_;
  auto before = [ascending, column](const ListRow& a, const ListRow& b) {
    const int result = CompareRows(&a.record, &b.record, column);
    return ascending ? result < 0 : result > 0;
  };
  // The added rows that stand before the kept rows in that order, and those after them.
  RowList ahead;
  RowList behind;
  if (ascending)
    for (std::size_t i = added.size(); i-- > 0;)
      if (!IsEmptyCell(SortCellOf(added[i]->record, column)))
        ahead.push_back(std::move(added[i]));
  for (auto& row : added)
    if (row)
      behind.push_back(std::move(row));

  ListRow* first = nullptr;
  if (findFirst) {
    RowList candidates;
    for (auto& row : ahead)
      candidates.push_back(std::move(row));
    if (!rows_.empty())
      candidates.push_back(std::move(rows_.front()));
    for (auto& row : behind)
      candidates.push_back(std::move(row));
    std::size_t newestAt = kNoRow;
    for (std::size_t i = 0; i < candidates.size() && newest; ++i)
      if (candidates[i].get() == newest)
        newestAt = i;
    first = FirstBeforeFinalSort(candidates, newestAt, SortCells(candidates), std::nullopt);
    std::size_t at = 0;
    for (auto& row : ahead)
      row = std::move(candidates[at++]);
    if (!rows_.empty())
      rows_.front() = std::move(candidates[at++]);
    for (auto& row : behind)
      row = std::move(candidates[at++]);
  }

  auto sortStable = [&before](RowList& rows) {
    std::stable_sort(rows.begin(), rows.end(),
                     [&before](const auto& a, const auto& b) { return before(*a, *b); });
  };
  sortStable(ahead);
  sortStable(behind);
  RowList merged;
  merged.reserve(rows_.size() + ahead.size() + behind.size());
  firstMoved = rows_.size() + ahead.size() + behind.size();
  std::size_t kept = 0;
  std::size_t a = 0;
  std::size_t b = 0;
  while (a < ahead.size() || b < behind.size()) {
    const auto keptFrom = rows_.begin() + static_cast<std::ptrdiff_t>(kept);
    const std::size_t aheadAt =
        a < ahead.size()
            ? static_cast<std::size_t>(
                  std::partition_point(keptFrom, rows_.end(),
                                       [&](const auto& row) { return before(*row, *ahead[a]); }) -
                  rows_.begin())
            : kNoRow;
    const std::size_t behindAt =
        b < behind.size()
            ? static_cast<std::size_t>(
                  std::partition_point(keptFrom, rows_.end(),
                                       [&](const auto& row) { return !before(*behind[b], *row); }) -
                  rows_.begin())
            : kNoRow;
    const bool takeAhead =
        aheadAt < behindAt || (aheadAt == behindAt && !before(*behind[b], *ahead[a]));
    const std::size_t at = takeAhead ? aheadAt : behindAt;
    while (kept < at)
      merged.push_back(std::move(rows_[kept++]));
    firstMoved = std::min(firstMoved, merged.size());
    merged.push_back(std::move(takeAhead ? ahead[a++] : behind[b++]));
  }
  while (kept < rows_.size())
    merged.push_back(std::move(rows_[kept++]));
  rows_ = std::move(merged);
  return first;
}

ListRow* ConnectionViewModel::MergeRows(const std::vector<ListRow*>& removed,
                                        RowAdditions additions) {
  serialBeforeLastMerge_ = lastSerial_;
  if (removed.empty() && additions.RecordCount() == 0 && inSortOrder_ &&
      !ColumnChangesInPlace(sortColumn_))
    // Nothing to place: the rows and their order stay, and so do the generations. The first
    // row is the first before the final sort too.
    return FirstRow();
  ++generation_;
  ++rowSetGeneration_;
  const std::size_t firstRemoved = RemoveRows(removed);
  RowList added;
  added.reserve(additions.RecordCount());
  additions.TakeEach([this, &added](ConnectionRow rec) {
    added.push_back(std::make_unique<ListRow>(std::move(rec)));
    Numbered(added.back().get());
  });

  if (sortColumn_ == kNoColumn || !ColumnOrdersRows()) {
    // No order: rows stay where they were and additions follow in order.
    inSortOrder_ = false;
    for (auto& row : added)
      rows_.push_back(std::move(row));
    Renumber(0);
    return FirstRow();
  }
  ListRow* const firstKept = FirstRow();
  const ListRow* newest = !additions.lastDropped && !added.empty() ? added.back().get() : nullptr;
  if (KeptRowsStaySorted(added)) {
    std::size_t firstMoved = 0;
    ListRow* first = MergeIntoSortedRows(added, newest, additions.addCount != 0, firstMoved);
    Renumber(std::min(firstRemoved, firstMoved));
    return additions.addCount != 0 ? first : firstKept;
  }
  RowList order = OrderBeforeFinalSort(added);
  const std::vector<CellValue> cells = SortCells(order);
  const std::optional<TextRanks> ranks = RankCells(cells);
  ListRow* first = firstKept;
  if (additions.addCount != 0) {
    std::size_t newestAt = kNoRow;
    if (newest)
      newestAt = order.front().get() == newest ? 0 : order.size() - 1;
    first = FirstBeforeFinalSort(order, newestAt, cells, ranks);
  }
  PlaceRows(order, ranks);
  rows_ = std::move(order);
  inSortOrder_ = ranks.has_value();
  Renumber(0);
  return first;
}

}  // namespace halvane
