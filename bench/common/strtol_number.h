#pragma once
#include <optional>
#include <string_view>

#include "snapshot/whole_number.h"

namespace halvane::bench {

// The number that the whole text spells as strtol(text, &end, 10) reads it with *end at the
// text's end: blanks and a '+' may lead the digits, and a number beyond long gives long's
// nearest limit. None when nothing or anything else follows.
inline std::optional<long> StrtolWholeNumber(std::string_view text) {
  const std::size_t digits = text.find_first_not_of(" \t\n\v\f\r");
  text.remove_prefix(digits == std::string_view::npos ? text.size() : digits);
  return WholeNumber<long>(WithoutPlusSign(text), 10, OutOfRange::NearestLimit);
}

}  // namespace halvane::bench
