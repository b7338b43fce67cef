#include "view/utf8_step.h"

namespace halvane {
namespace {

// What a lead byte asks of the bytes after it: how many follow, the range of the first one
// (narrower after E0, ED, F0 and F4) and the bits the lead byte gives to the code point.
struct LeadByte {
  std::size_t following;
  unsigned char firstLow;
  unsigned char firstHigh;
  char32_t bits;
};

constexpr unsigned char kContinuationLow = 0x80;
constexpr unsigned char kContinuationHigh = 0xBF;

// Following == 0 for ASCII and for bytes that cannot start a sequence.
LeadByte ReadLead(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF)
    return {1, kContinuationLow, kContinuationHigh, char32_t{lead} & 0x1Fu};
  if (lead >= 0xE0 && lead <= 0xEF) {
    const unsigned char low = lead == 0xE0 ? 0xA0 : kContinuationLow;
    const unsigned char high = lead == 0xED ? 0x9F : kContinuationHigh;
    return {2, low, high, char32_t{lead} & 0x0Fu};
  }
  if (lead >= 0xF0 && lead <= 0xF4) {
    const unsigned char low = lead == 0xF0 ? 0x90 : kContinuationLow;
    const unsigned char high = lead == 0xF4 ? 0x8F : kContinuationHigh;
    return {3, low, high, char32_t{lead} & 0x07u};
  }
  return {0, 0, 0, lead};
}

}  // namespace

Utf8Step Utf8StepAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const LeadByte expected = ReadLead(lead);
  if (expected.following == 0)
    return {1, expected.bits, lead < 0x80};
  char32_t code = expected.bits;
  for (std::size_t k = 1; k <= expected.following; ++k) {
    const unsigned char low = k == 1 ? expected.firstLow : kContinuationLow;
    const unsigned char high = k == 1 ? expected.firstHigh : kContinuationHigh;
    if (at + k >= text.size())
      return {k, 0, false};
    const auto next = static_cast<unsigned char>(text[at + k]);
    if (next < low || next > high)
      return {k, 0, false};
    code = (code << 6) | (char32_t{next} & 0x3Fu);
  }
  return {expected.following + 1, code, true};
}

std::string_view WellFormedUtf8(std::string_view text, std::string& storage) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Step step = Utf8StepAt(text, at);
    if (!step.valid)
      break;
    at += step.length;
  }
  if (at == text.size())
    return text;
  storage.assign(text.substr(0, at));
  while (at < text.size()) {
    const Utf8Step step = Utf8StepAt(text, at);
    storage += step.valid ? text.substr(at, step.length) : kReplacementCharacter;
    at += step.length;
  }
  return storage;
}

}  // namespace halvane
