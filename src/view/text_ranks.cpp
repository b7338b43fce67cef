#include "view/text_ranks.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "view/cell_order.h"

namespace halvane {
namespace {

constexpr std::uint32_t kNone = ~std::uint32_t{0};

// A text's place by its value's group and its 128 bits (CellValue): texts with different keys
// compare as their keys; only texts with one key (long texts with one beginning, numbers
// written with leading zeros, one address in two zones) need the whole comparison.
struct KeyedText {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  std::uint32_t index = 0;               // among the distinct texts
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

KeyedText KeyOf(SortKind kind, std::string_view text, std::uint32_t index) {
  const CellValue value = ReadCell(kind, text);
  return {value.high, value.low, index, value.group};
}

// The distinct texts, each found by hash in an open-addressing table of indexes into them.
class DistinctTexts {
 public:
  DistinctTexts(std::size_t most, SortKind kind) : kind_(kind) {
    std::size_t capacity = 16;
    while (capacity < most * 2)
      capacity *= 2;
    slots_.assign(capacity, kNone);
    hashes_.reserve(std::min<std::size_t>(most, 1024));
    texts_.reserve(std::min<std::size_t>(most, 1024));
    keys_.reserve(std::min<std::size_t>(most, 1024));
  }

  // The index of the text among the distinct ones, added if new.
  std::uint32_t IndexOf(std::string_view text) {
    const std::size_t hash = std::hash<std::string_view>()(text);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const std::uint32_t index = slots_[at];
      if (index == kNone) {
        const auto added = static_cast<std::uint32_t>(texts_.size());
        slots_[at] = added;
        hashes_.push_back(hash);
        texts_.push_back(text);
        keys_.push_back(KeyOf(kind_, text, added));  // while its bytes are at hand
        return added;
      }
      if (hashes_[index] == hash && texts_[index] == text)
        return index;
    }
  }

  const std::vector<std::string_view>& texts() const { return texts_; }
  std::vector<KeyedText>& keys() { return keys_; }

 private:
  SortKind kind_;
  std::vector<std::uint32_t> slots_;
  std::vector<std::size_t> hashes_;
  std::vector<std::string_view> texts_;
  std::vector<KeyedText> keys_;
};

bool HoldsZeroByte(std::string_view text) {
  return std::memchr(text.data(), 0, text.size()) != nullptr;
}

// The rank of each distinct text: one comparison sort of the distinct texts, then equal
// neighbours ("abc" and "ABC") share a rank.
std::vector<std::uint32_t> RanksOfDistinct(SortKind kind,
                                           const std::vector<std::string_view>& distinct,
                                           std::vector<KeyedText>& byOrder, std::uint32_t& count) {
  std::sort(byOrder.begin(), byOrder.end(), [&](const KeyedText& a, const KeyedText& b) {
    if (!a.SameKey(b))
      return a.KeyBefore(b);
    return CompareCells(kind, distinct[a.index], distinct[b.index]) < 0;
  });
  std::vector<std::uint32_t> rank(distinct.size());
  count = 0;
  for (std::size_t i = 0; i < byOrder.size(); ++i) {
    const KeyedText& text = byOrder[i];
    if (i > 0 && (!byOrder[i - 1].SameKey(text) ||
                  CompareCells(kind, distinct[byOrder[i - 1].index], distinct[text.index]) != 0))
      ++count;
    rank[text.index] = count;
  }
  if (!byOrder.empty())
    ++count;
  return rank;
}

}  // namespace

std::optional<TextRanks> RankTexts(const std::vector<std::string_view>& texts, SortKind kind) {
  DistinctTexts distinct(texts.size(), kind);
  std::vector<std::uint32_t> indexes(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Sorted lists hold long runs of one text: a run costs one comparison per row, no hash.
    if (i > 0 && texts[i] == texts[i - 1]) {
      indexes[i] = indexes[i - 1];
      continue;
    }
    const std::size_t known = distinct.texts().size();
    indexes[i] = distinct.IndexOf(texts[i]);
    if (distinct.texts().size() > known && HoldsZeroByte(texts[i]))
      return std::nullopt;
  }
  TextRanks ranks;
  const std::vector<std::uint32_t> rankOfDistinct =
      RanksOfDistinct(kind, distinct.texts(), distinct.keys(), ranks.count);
  ranks.ofText.resize(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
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
