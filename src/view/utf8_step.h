#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace halvane {

// U+FFFD REPLACEMENT CHARACTER in UTF-8: what bytes that are not UTF-8 show as.
inline constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// One step through UTF-8 text. A well-formed sequence (no overlong form, no surrogate, nothing
// above U+10FFFF) gives its length and code point. Bytes that are not one give the length of
// their longest start of a well-formed sequence, at least 1, which stands for one U+FFFD, as
// Unicode recommends and as the toolkits' own decoders count.
struct Utf8Step {
  std::size_t length;
  char32_t code;  // meaningful only when `valid`
  bool valid;
};

// `at` must lie inside `text`.
Utf8Step Utf8StepAt(std::string_view text, std::size_t at);

// The text as well-formed UTF-8, each ill-formed sequence made one U+FFFD as Utf8StepAt counts
// them: the text itself when it is well-formed already, else a copy written into `storage`.
std::string_view WellFormedUtf8(std::string_view text, std::string& storage);

}  // namespace halvane
