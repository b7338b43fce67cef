#include "view/text_ranks.h"

#include <algorithm>
#include <functional>

#include "view/cell_order.h"

namespace halvane {
namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};

// A distinct cell's place by its group and its 128 bits: cells with different keys compare as
// their keys; only cells with one key (long texts with one beginning, one address in two zones)
// need the whole comparison.
struct KeyedText {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint32_t index = 0;               // among the distinct cells
  CellGroup group = CellGroup::NoValue;  // beside the index: 24 bytes in all

  bool SameKey(const KeyedText& other) const {
    return group == other.group && high == other.high && low == other.low;
  }
  bool KeyBefore(const KeyedText& other) const {
    if (group != other.group)
      return group < other.group;
    return high != other.high ? high < other.high : low < other.low;
  }
};

// A cell without a value is keyed by its text's first bytes, worked out once per distinct text.
KeyedText KeyOf(const CellValue& cell, std::uint32_t index) {
  if (cell.group != CellGroup::NoValue)
    return {cell.high, cell.low, index, cell.group};
  const auto [high, low] = FoldedPrefix(cell.rest);
  return {high, low, index, cell.group};
}

bool SameCell(const CellValue& a, const CellValue& b) {
  return a.group == b.group && a.high == b.high && a.low == b.low && a.rest == b.rest;
}

std::size_t HashOf(const CellValue& cell) {
  std::size_t hash = std::hash<std::string_view>()(cell.rest);
  for (const std::uint64_t word : {cell.high, cell.low, std::uint64_t(cell.group)})
    hash = (hash ^ std::hash<std::uint64_t>()(word)) * 0x9E3779B97F4A7C15ULL;
  return hash;
}

// The distinct cells, each found by hash in an open-addressing table of indexes into them.
class DistinctCells {
 public:
  explicit DistinctCells(std::size_t most) {
    std::size_t capacity = 16;
    while (capacity < most * 2)
      capacity *= 2;
    slots_.assign(capacity, kNone);
    hashes_.reserve(std::min<std::size_t>(most, 1024));
    cells_.reserve(std::min<std::size_t>(most, 1024));
    keys_.reserve(std::min<std::size_t>(most, 1024));
  }

  // The index of the cell among the distinct ones, added if new.
  std::uint32_t IndexOf(const CellValue& cell) {
    const std::size_t hash = HashOf(cell);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint32_t index = slots_[at];
      if (index == kNone) {
        const auto added = static_cast<std::uint32_t>(cells_.size());
        slots_[at] = added;
        hashes_.push_back(hash);
        cells_.push_back(cell);
        keys_.push_back(KeyOf(cell, added));
        return added;
      }
      if (hashes_[index] == hash && SameCell(cells_[index], cell))
        return index;
    }
  }

  const std::vector<CellValue>& cells() const { return cells_; }
  std::vector<KeyedText>& keys() { return keys_; }

 private:
  std::vector<std::uint32_t> slots_;
  std::vector<std::size_t> hashes_;
  std::vector<CellValue> cells_;
  std::vector<KeyedText> keys_;
};

// A cell without text may point nowhere, which memchr must not be given.
bool HoldsZeroByte(std::string_view text) {
  return text.find('\0') != std::string_view::npos;
}

// The rank of each distinct cell: one comparison sort of the distinct cells, then equal
// neighbours ("abc" and "ABC") share a rank.
std::vector<std::uint32_t> RanksOfDistinct(const std::vector<CellValue>& distinct,
                                           std::vector<KeyedText>& byOrder, std::uint32_t& count) {
  std::sort(byOrder.begin(), byOrder.end(), [&](const KeyedText& a, const KeyedText& b) {
    if (!a.SameKey(b))
      return a.KeyBefore(b);
    return CompareCellValues(distinct[a.index], distinct[b.index]) < 0;
  });
  std::vector<std::uint32_t> rank(distinct.size());
  count = 0;
  for (std::size_t i = 0; i < byOrder.size(); ++i) {
    const KeyedText& cell = byOrder[i];
    if (i > 0 && (!byOrder[i - 1].SameKey(cell) ||
                  CompareCellValues(distinct[byOrder[i - 1].index], distinct[cell.index]) != 0))
      ++count;
    rank[cell.index] = count;
  }
  if (!byOrder.empty())
    ++count;
  return rank;
}

}  // namespace

std::optional<TextRanks> RankTexts(const std::vector<std::string_view>& texts, SortKind kind) {
  std::vector<CellValue> cells;
  cells.reserve(texts.size());
  for (const std::string_view text : texts)
    cells.push_back(ReadCell(kind, text));
  return RankCells(cells);
}

std::optional<TextRanks> RankCells(const std::vector<CellValue>& cells) {
  DistinctCells distinct(cells.size());
  std::vector<std::uint32_t> indexes(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Sorted lists hold long runs of one cell: a run costs one comparison per row, no hash.
    if (i > 0 && SameCell(cells[i], cells[i - 1])) {
      indexes[i] = indexes[i - 1];
      continue;
    }
    const std::size_t known = distinct.cells().size();
    indexes[i] = distinct.IndexOf(cells[i]);
    if (distinct.cells().size() > known && HoldsZeroByte(cells[i].rest))
      return std::nullopt;
  }
  TextRanks ranks;
  const std::vector<std::uint32_t> rankOfDistinct =
      RanksOfDistinct(distinct.cells(), distinct.keys(), ranks.count);
  ranks.ofText.resize(cells.size());
  for (std::size_t i = 0; i < cells.size(); ++i)
    ranks.ofText[i] = rankOfDistinct[indexes[i]];
  return ranks;
}

// A counting sort: the positions of each rank go, in the order given, after those of every
// rank before it.
std::vector<std::uint32_t> StableOrderByRank(const TextRanks& ranks, bool ascending) {
  std::vector<std::uint32_t> start(ranks.count + 1, 0);
  for (const std::uint32_t rank : ranks.ofText)
    ++start[(ascending ? rank : ranks.count - 1 - rank) + 1];
  for (std::size_t r = 1; r < start.size(); ++r)
    start[r] += start[r - 1];
  std::vector<std::uint32_t> order(ranks.ofText.size());
  for (std::uint32_t i = 0; i < ranks.ofText.size(); ++i) {
    const std::uint32_t rank = ranks.ofText[i];
    order[start[ascending ? rank : ranks.count - 1 - rank]++] = i;
  }
  return order;
}

}  // namespace halvane
