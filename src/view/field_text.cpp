/*
 * Builds the text a FieldText writes into itself, from a number or from a local time.
 */
#include "view/field_text.h"

#include <charconv>

namespace halvane {

FieldText::FieldText(std::uint64_t number) {
  const auto end = std::to_chars(made_text_, made_text_ + sizeof made_text_, number).ptr;
  // Even 0 writes one digit, so made_ is at least 1 here and view() returns the buffer.
  made_ = static_cast<std::uint8_t>(end - made_text_);
}

FieldText::FieldText(const LocalTime& time) {
  static_assert(kLocalTimeTextSize <= sizeof made_text_);
  made_ = static_cast<std::uint8_t>(LocalTimeText(time, made_text_).size());
}

}  // namespace halvane
