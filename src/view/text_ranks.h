#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "view/cell_order.h"
#include "view/sort_kind.h"

namespace halvane {

// The rank of each text in the order of CompareCells under a column's kind (CompareFolded for
// Text): texts that compare equal share a rank, a text that sorts after another has a higher
// one, and the ranks run from 0 without gaps.
struct TextRanks {
  std::vector<std::uint32_t> ofText;  // per text given, in the order given
  std::uint32_t count = 0;            // how many distinct ranks
};

// Ranks the texts by sorting only their distinct values, each read once under `kind`: a column
// of 100,000 rows with a few dozen descriptions costs a few dozen comparisons. None when a text
// holds a 0 byte: a text that ends where another holds a 0 byte compares equal to it under
// CompareFolded ("ab" and "ab\0x", but also "ab" and "ab\0y", which differ), so such texts have
// no consistent order and only the comparisons themselves can place them.
std::optional<TextRanks> RankTexts(const std::vector<std::string_view>& texts,
                                   SortKind kind = SortKind::Text);
// The same over cells as ColumnCell gives them (CompareCellValues): cells with one value and
// rest share a rank. None when a cell's rest holds a 0 byte.
std::optional<TextRanks> RankCells(const std::vector<CellValue>& cells);

// The positions of the items in sorted order by rank, equal ranks in the order given: what a
// stable sort by the texts gives, ascending or descending.
std::vector<std::uint32_t> StableOrderByRank(const TextRanks& ranks, bool ascending);

}  // namespace halvane
