#pragma once
#include <cstdint>
#include <string_view>
#include <utility>

#include "view/sort_kind.h"

namespace halvane {

// Where a cell stands among the cells of its column, before the rest of its text is looked at.
enum class CellGroup : std::uint8_t {
  NoValue,  // empty, or no value of the column's kind ("*", "-"): by the text, before all values
  Value,    // a number, a time or an IPv4 address
  Ipv6,     // an IPv6 address: after every IPv4 one
};

// How a cell sorts under its column's kind: by group, then (for a value) by the 128-bit value,
// then by `rest` as CompareFolded orders texts.
struct CellValue {
  CellGroup group = CellGroup::NoValue;
  std::uint64_t high = 0;  // an IPv6 address's first 8 bytes, big-endian; 0 without a value
  std::uint64_t low = 0;   // the number, the time, an IPv4 address or an IPv6's last 8 bytes
  std::string_view rest;   // the text without a value, an IPv6 zone, or empty
};

// The first 16 bytes of a text, A-Z folded, big-endian (0 past its end): two texts without a 0
// byte whose prefixes differ order as their prefixes do.
std::pair<std::uint64_t, std::uint64_t> FoldedPrefix(std::string_view text);

CellValue ReadCell(SortKind kind, std::string_view text);

// Whether the cell holds nothing: no value and an empty text.
inline bool IsEmptyCell(const CellValue& cell) {
  return cell.group == CellGroup::NoValue && cell.rest.empty();
}

// Negative, zero or positive for cell a before, equal to or after cell b: by group, then by
// value, then by the rest as CompareFolded orders texts.
int CompareCellValues(const CellValue& a, const CellValue& b);

// Negative, zero or positive for cell a before, equal to or after cell b: under Text
// CompareFolded itself; otherwise by ReadCell's values, texts without a value first and ordered
// by CompareFolded.
int CompareCells(SortKind kind, std::string_view a, std::string_view b);

}  // namespace halvane
