#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "snapshot/field_values.h"

namespace halvane {

// A field's plain text, as a cell, a filter, CSV and the stream read it: a text kept elsewhere
// (the row's own, or a fixed one), or a number or a time written into the object itself.
class FieldText {
 public:
  FieldText() = default;
  FieldText(std::string_view kept) : kept_(kept) {}  // NOLINT: implicit on purpose
  explicit FieldText(std::uint64_t number);
  explicit FieldText(const LocalTime& time);

  std::string_view view() const { return made_ != 0 ? std::string_view(made_text_, made_) : kept_; }
  operator std::string_view() const { return view(); }  // NOLINT: implicit on purpose
  std::string str() const { return std::string(view()); }
  bool empty() const { return view().empty(); }

 private:
  std::string_view kept_;
  char made_text_[20];  // the longest: 2^64 - 1
  std::uint8_t made_ = 0;
};

}  // namespace halvane
