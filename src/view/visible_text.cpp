/*
 * Turns a UTF-8 text into one that shows on a single line with nothing hidden. VisibleText steps
 * through it with Utf8StepAt and copies each well-formed character that needs no escape. It
 * replaces each ill-formed sequence with U+FFFD and hands control, separator and bidirectional
 * characters to AppendEscape.
 */
#include "view/visible_text.h"

#include "view/utf8_step.h"

namespace halvane {
namespace {

constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;

// The controls of the bidirectional algorithm: marks (U+200E, U+200F, the Arabic letter mark
// U+061C), embeddings and overrides (U+202A-U+202E) and isolates (U+2066-U+2069). Shown as they
// are, "\u202Egnp.exe" reads "exe.png".
bool IsBidiControl(char32_t code) {
  return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069);
}

bool NeedsEscape(char32_t code) {
  return code < 0x20 || (code >= 0x7F && code <= 0x9F) || code == kLineSeparator ||
         code == kParagraphSeparator || IsBidiControl(code);
}

void AppendHex(std::string& out, char32_t code, int digits) {
  static constexpr const char* kHexDigits = "0123456789abcdef";
  // Writes exactly `digits` hex digits, highest first and zero-padded: code 0x1B with 2 digits
  // gives "1b".
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
    out += kHexDigits[(code >> shift) & 0xFu];
}

void AppendEscape(std::string& out, char32_t code) {
  switch (code) {
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default:
      break;
  }
  const bool oneByte = code <= 0x7F;
  out += oneByte ? "\\x" : "\\u";
  AppendHex(out, code, oneByte ? 2 : 4);
}

}  // namespace

std::string VisibleText(std::string_view utf8) {
  std::string shown;
  shown.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const Utf8Step step = Utf8StepAt(utf8, at);
    if (!step.valid)
      shown += kReplacementCharacter;
    else if (NeedsEscape(step.code))
      AppendEscape(shown, step.code);
    else
      shown += utf8.substr(at, step.length);
    // step.length is at least 1, so the loop always moves forward, even over broken bytes.
    at += step.length;
  }
  return shown;
}

}  // namespace halvane
