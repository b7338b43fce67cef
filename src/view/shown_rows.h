#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "view/connection_view_model.h"

namespace halvane {

// The rows the connection view shows: every row of the model in display order, or those a
// filter keeps. The front ends draw, navigate and select among these; the fill and the merge
// work on all rows. It follows the model by itself: after a merge, a sort or a new filter the
// next question rebuilds it.
class ShownRows {
 public:
  using Keep = std::function<bool(const ConnectionRow&)>;
  static constexpr std::size_t kHidden = ~std::size_t{0};

  explicit ShownRows(const ConnectionViewModel& view) : view_(view) {}

  // A filter, or none (an empty function).
  void SetFilter(Keep keep);
  bool Filtered() const { return static_cast<bool>(keep_); }

  std::size_t RowCount() const;
  ListRow* RowAt(std::size_t position) const;
  // The row's position among the shown rows, or kHidden.
  std::size_t PositionOf(const ListRow* row) const;
  bool IsShown(const ListRow* row) const { return PositionOf(row) != kHidden; }
  // The shown rows that are connections, closed rows left out.
  std::size_t ConnectionCount() const;
  // Changes whenever the shown rows or their order change.
  std::uint64_t Generation() const;

 private:
  struct Stamp {
    std::uint64_t viewGeneration = ~std::uint64_t{0};
    int repaints = -1;
    std::uint64_t filter = 0;
    bool operator==(const Stamp&) const = default;
  };
  Stamp Current() const { return {view_.Generation(), view_.RepaintCount(), filterVersion_}; }
  void Follow() const;

  const ConnectionViewModel& view_;
  Keep keep_;
  std::uint64_t filterVersion_ = 0;
  mutable Stamp built_;
  mutable std::uint64_t generation_ = 0;
  mutable std::vector<ListRow*> rows_;             // while filtered
  mutable std::vector<std::uint32_t> positionAt_;  // by model index, while filtered
  mutable std::size_t connections_ = 0;
};

}  // namespace halvane
