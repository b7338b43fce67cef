/*
 * Caches the rows a filter keeps and rebuilds them only when asked. Every query first calls
 * Follow, which compares a stamp of the model's generation, its repaint count and the filter
 * version with the stamp it last built from. SetFilter bumps the version, so the next query
 * rebuilds. Without a filter the model's rows are read directly, and only the connection count is
 * cached.
 */
#include "view/shown_rows.h"

namespace halvane {

void ShownRows::SetFilter(Keep keep) {
  keep_ = std::move(keep);
  ++filterVersion_;
}

// Rebuilt when the model merged, sorted or repainted since, or the filter changed.
void ShownRows::Follow() const {
  const Stamp now = Current();
  if (now == built_)
    return;
  built_ = now;
  // Bumped on every rebuild, even one that yields the same rows.
  ++generation_;
  rows_.clear();
  positionAt_.clear();
  connections_ = 0;
  const std::size_t count = view_.RowCount();
  if (keep_) {
    // Maps each model index to its shown position; hidden rows keep kHidden cut to 32 bits.
    positionAt_.assign(count, static_cast<std::uint32_t>(kHidden));
    for (std::size_t i = 0; i < count; ++i) {
      ListRow* row = view_.RowAt(i);
      if (!keep_(row->record))
        continue;
      positionAt_[i] = static_cast<std::uint32_t>(rows_.size());
      rows_.push_back(row);
    }
  }
  const std::size_t shown = keep_ ? rows_.size() : count;
  for (std::size_t i = 0; i < shown; ++i)
    connections_ += (keep_ ? rows_[i] : view_.RowAt(i))->record.Closed ? 0 : 1;
}

std::size_t ShownRows::RowCount() const {
  Follow();
  return keep_ ? rows_.size() : view_.RowCount();
}

ListRow* ShownRows::RowAt(std::size_t position) const {
  Follow();
  return keep_ ? rows_[position] : view_.RowAt(position);
}

std::size_t ShownRows::PositionOf(const ListRow* row) const {
  if (row == nullptr)
    return kHidden;
  Follow();
  if (!keep_)
    return row->index;
  // An index beyond the map counts as hidden.
  const std::uint32_t at = row->index < positionAt_.size() ? positionAt_[row->index]
                                                           : static_cast<std::uint32_t>(kHidden);
  return at == static_cast<std::uint32_t>(kHidden) ? kHidden : at;
}

std::size_t ShownRows::ConnectionCount() const {
  Follow();
  return connections_;
}

std::uint64_t ShownRows::Generation() const {
  Follow();
  return generation_;
}

}  // namespace halvane
