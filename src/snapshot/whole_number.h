#pragma once
#include <charconv>
#include <concepts>
#include <limits>
#include <optional>
#include <string_view>
#include <system_error>

namespace halvane {

// What a number too large or too small for its type reads as.
enum class OutOfRange {
  Rejected,     // none
  NearestLimit  // the type's largest or smallest value, as strtol gives it
};

// The number that the whole text spells in `base`, as std::from_chars reads it: digits with an
// optional '-' for signed types, no blanks, no '+', no base prefix such as "0x". None for an
// empty text, one with anything after the digits, or (unless asked otherwise) one beyond T.
template <std::integral T>
std::optional<T> WholeNumber(std::string_view text, int base = 10,
                             OutOfRange outOfRange = OutOfRange::Rejected) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || stop != end)
    return std::nullopt;
  if (error == std::errc::result_out_of_range && outOfRange == OutOfRange::NearestLimit)
    return text.front() == '-' ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
  if (error != std::errc())
    return std::nullopt;
  return value;
}

// The decimal floating-point number that the whole text spells, as std::from_chars reads it
// (fixed or scientific, "inf" and "nan" too; no blanks, no '+', no hex). None for an empty
// text, one with anything after the number, or one beyond T.
template <std::floating_point T>
std::optional<T> WholeNumber(std::string_view text) {
  T value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end)
    return std::nullopt;
  return value;
}

// The text without a '+' that leads a number which has no sign of its own ("+5" gives "5",
// "+-5" stays), for callers that read a '+' as strtol and StrToInt do.
constexpr std::string_view WithoutPlusSign(std::string_view text) {
  if (text.size() > 1 && text.front() == '+' && text[1] != '-')
    text.remove_prefix(1);
  return text;
}

}  // namespace halvane
