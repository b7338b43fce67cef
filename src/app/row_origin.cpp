#include "app/row_origin.h"

#include "app/remote_texts.h"

namespace halvane {
namespace {

constexpr std::string_view kHostPlace = "%1";
constexpr std::size_t kMaxDetailBytes = 200;

std::string WithHost(std::string_view text, const std::string& host) {
  std::string result(text);
  if (const std::size_t place = result.find(kHostPlace); place != std::string::npos)
    result.replace(place, kHostPlace.size(), host);
  return result;
}

// At most kMaxDetailBytes of the detail, never cut inside a UTF-8 character.
std::string ShortDetail(const std::string& detail) {
  if (detail.size() <= kMaxDetailBytes)
    return detail;
  std::size_t end = kMaxDetailBytes;
  while (end > 0 && (static_cast<unsigned char>(detail[end]) & 0xC0) == 0x80)
    --end;
  return detail.substr(0, end);
}

std::string WithDetail(std::string text, const std::string& detail) {
  if (detail.empty())
    return text;
  return text + "：" + ShortDetail(detail);
}

}  // namespace

LinkNote LinkNoteFor(LinkState state, const std::string& host, const std::string& detail) {
  switch (state) {
    case LinkState::Connecting:
      return {WithHost(kLinkConnecting, host), false};
    case LinkState::Streaming:
      return {};
    case LinkState::Lost:
      return {WithDetail(WithHost(kLinkLost, host), detail), true};
    case LinkState::Refused:
      return {detail, false};
  }
  return {};
}

}  // namespace halvane
