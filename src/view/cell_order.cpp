/*
 * Turns cell text into CellValue keys by column kind and compares them. ReadCell reads a number, a
 * time or an address into a group and a 128-bit value, keeping the text when none reads.
 * CompareCellValues orders by group, then value, then the remaining text through CompareFolded.
 * FoldedPrefix gives a fixed-width key of a text's first 16 bytes.
 */
#include "view/cell_order.h"

#include <array>
#include <optional>

#include "snapshot/address_text.h"
#include "snapshot/whole_number.h"
#include "text/ascii_case.h"
#include "view/row_compare.h"

namespace halvane {
namespace {

std::uint64_t FoldedBytes(std::string_view text, std::size_t from) {
  std::uint64_t bytes = 0;
  for (std::size_t i = from; i < from + 8; ++i) {
    // Past the end the key is padded with 0: "ab" read from 0 gives 0x4142000000000000.
    const unsigned char c = i < text.size() ? static_cast<unsigned char>(AsciiUpper(text[i])) : 0;
    bytes = bytes << 8 | c;
  }
  return bytes;
}

template <std::size_t N>
std::uint64_t BigEndian(const std::array<std::uint8_t, N>& bytes, std::size_t from,
                        std::size_t count) {
  std::uint64_t value = 0;
  for (std::size_t i = from; i < from + count; ++i)
    value = value << 8 | bytes[i];
  return value;
}

// "yyyy-mm-dd hh:mm:ss" as the number yyyymmddhhmmss, which orders times as they run.
std::optional<std::uint64_t> ReadTime(std::string_view text) {
  constexpr std::string_view kForm = "0000-00-00 00:00:00";
  if (text.size() != kForm.size())
    return std::nullopt;
  std::uint64_t value = 0;
  // Each '0' of the form takes a digit, and every other character must equal the form's. The 14
  // digits pack into one number, and the largest, 99999999999999, fits 64 bits.
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const char c = text[i];
    if (kForm[i] != '0') {
      if (c != kForm[i])
        return std::nullopt;
      continue;
    }
    if (c < '0' || c > '9')
      return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

CellValue TextCell(std::string_view text) {
  return {CellGroup::NoValue, 0, 0, text};
}

// A number or a time, or the text where it spells none.
CellValue ValueCell(std::optional<std::uint64_t> value, std::string_view text) {
  if (!value)
    return TextCell(text);
  return {CellGroup::Value, 0, *value, {}};
}

// IPv4 before IPv6; an IPv6 zone is left for the text comparison.
CellValue AddressCell(std::string_view text) {
  if (const std::optional<Ipv4Bytes> v4 = ReadIpv4Text(text))
    return {CellGroup::Value, 0, BigEndian(*v4, 0, 4), {}};
  // The zone is split off before IPv6 is read and kept as rest, so addresses equal but for the
  // zone order by it. Text that reads as neither address stays whole.
  const ZonedText zoned = SplitZone(text);
  if (const std::optional<Ipv6Bytes> v6 = ReadIpv6Text(zoned.address))
    return {CellGroup::Ipv6, BigEndian(*v6, 0, 8), BigEndian(*v6, 8, 8), zoned.zone};
  return TextCell(text);
}

int Order(std::uint64_t a, std::uint64_t b) {
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

std::pair<std::uint64_t, std::uint64_t> FoldedPrefix(std::string_view text) {
  return {FoldedBytes(text, 0), FoldedBytes(text, 8)};
}

CellValue ReadCell(SortKind kind, std::string_view text) {
  switch (kind) {
    case SortKind::Number:
      // Text that WholeNumber does not read stays a text cell, sorting before all numbers.
      return ValueCell(WholeNumber<std::uint64_t>(text), text);
    case SortKind::Time:
      return ValueCell(ReadTime(text), text);
    case SortKind::Address:
      return AddressCell(text);
    case SortKind::Text:
      break;
  }
  return TextCell(text);
}

int CompareCells(SortKind kind, std::string_view a, std::string_view b) {
  // Text skips ReadCell and compares the raw texts.
  if (kind == SortKind::Text)
    return CompareFolded(a, b);
  return CompareCellValues(ReadCell(kind, a), ReadCell(kind, b));
}

int CompareCellValues(const CellValue& x, const CellValue& y) {
  if (x.group != y.group)
    return x.group < y.group ? -1 : 1;
  if (x.group != CellGroup::NoValue) {
    // high decides unless it is equal, then low. Equal values fall through to rest, which is empty
    // for numbers, times and IPv4.
    if (const int byValue = x.high != y.high ? Order(x.high, y.high) : Order(x.low, y.low))
      return byValue;
  }
  return CompareFolded(x.rest, y.rest);
}

}  // namespace halvane
