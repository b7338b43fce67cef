/*
 * Parses a signed 32-bit number, accepting a leading plus sign, and throws ConvertError quoting
 * the text when WholeNumber rejects it.
 */
#include "app/str_to_int.h"

#include <optional>

#include "snapshot/whole_number.h"

namespace halvane {

ConvertError::ConvertError(const std::string& text)
    : std::runtime_error("'" + text + "' is not a valid integer value") {}

std::int32_t StrToInt(const std::string& text) {
  const std::optional<std::int32_t> value = WholeNumber<std::int32_t>(WithoutPlusSign(text));
  if (!value)
    throw ConvertError(text);
  return *value;
}

}  // namespace halvane
