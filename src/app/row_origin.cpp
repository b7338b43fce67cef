/*
 * Builds the top panel's line for each link state, and trims what ssh said to a byte limit without
 * splitting a UTF-8 character.
 */
#include "app/row_origin.h"

#include "app/remote_texts.h"
#include "text/ui_text.h"

namespace halvane {
namespace {

constexpr std::size_t kMaxDetailBytes = 200;

// At most kMaxDetailBytes of the detail, never cut inside a UTF-8 character.
std::string ShortDetail(const std::string& detail) {
  if (detail.size() <= kMaxDetailBytes)
    return detail;
  std::size_t end = kMaxDetailBytes;
  // Steps back over continuation bytes (10xxxxxx) so the cut lands on a character's first byte;
  // for example, a three-byte character starting at byte 199 makes end 199.
  while (end > 0 && (static_cast<unsigned char>(detail[end]) & 0xC0) == 0x80)
    --end;
  return detail.substr(0, end);
}

std::string LostLine(const std::string& host, const std::string& detail) {
  if (detail.empty())
    return TrFormat(kLinkLost, {host});
  return TrFormat(kLinkLostBecause, {host, ShortDetail(detail)});
}

}  // namespace

LinkNote LinkNoteFor(LinkState state, const std::string& host, const std::string& detail) {
  switch (state) {
    case LinkState::Connecting:
      return {TrFormat(kLinkConnecting, {host}), false};
    case LinkState::Streaming:
      return {};
    case LinkState::Lost:
      return {LostLine(host, detail), true};
    case LinkState::Refused:
      // A refused stream shows the reader's message alone, without the host, and offers no
      // reconnect.
      return {detail, false};
  }
  return {};
}

}  // namespace halvane
