/*
 * Parses address text into bytes. ReadIpv4Text takes four dotted decimal parts. ReadIpv6Text
 * splits the text at a single "::" and reads the groups on each side with Groups. BytesOf then
 * places the head from the front and the tail against the end, with zeros between. Both return
 * nothing for text they reject, and SplitZone separates the part after '%', which a caller strips
 * before ReadIpv6Text.
 */
#include "view/address_text.h"

#include <vector>

#include "snapshot/whole_number.h"

namespace halvane {
namespace {

constexpr std::size_t kMostGroups = 8;

// The parts of the text between the separators; an empty text gives one empty part.
std::vector<std::string_view> Parts(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    // Separators at either end or side by side give empty parts: "a::b" split on ':' gives "a",
    // "", "b". AllDigits later rejects such empty parts.
    const std::size_t at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos)
      return parts;
    text.remove_prefix(at + 1);
  }
}

bool AllDigits(std::string_view text, bool hex) {
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool hexLetter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !(hex && hexLetter))
      return false;
  }
  // An empty part holds no digits, so it is no number.
  return !text.empty();
}

// The 16-bit groups of a run of groups written with ':' between them ("" for none), each 1-4
// hexadecimal digits, the last possibly dotted decimal (two groups) where the run ends the
// address; none when a group is not.
std::optional<std::vector<std::uint16_t>> Groups(std::string_view text, bool endsAddress) {
  std::vector<std::uint16_t> groups;
  // An empty side of "::" has no groups; Parts would give it one empty part, which would fail.
  if (text.empty())
    return groups;
  const std::vector<std::string_view> parts = Parts(text, ':');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (endsAddress && i + 1 == parts.size() && part.find('.') != std::string_view::npos) {
      const std::optional<Ipv4Bytes> v4 = ReadIpv4Text(part);
      if (!v4)
        return std::nullopt;
      groups.push_back(static_cast<std::uint16_t>((*v4)[0] << 8 | (*v4)[1]));
      groups.push_back(static_cast<std::uint16_t>((*v4)[2] << 8 | (*v4)[3]));
      break;
    }
    if (part.size() > 4 || !AllDigits(part, true))
      return std::nullopt;
    // At most 4 hexadecimal digits is at most 0xFFFF, which fits 16 bits; that is why the result
    // is used unchecked.
    groups.push_back(*WholeNumber<std::uint16_t>(part, 16));
  }
  if (groups.size() > kMostGroups)
    return std::nullopt;
  return groups;
}

Ipv6Bytes BytesOf(const std::vector<std::uint16_t>& head, const std::vector<std::uint16_t>& tail) {
  Ipv6Bytes bytes{};
  auto put = [&bytes](std::size_t group, std::uint16_t value) {
    bytes[group * 2] = static_cast<std::uint8_t>(value >> 8);
    bytes[group * 2 + 1] = static_cast<std::uint8_t>(value & 0xFF);
  };
  for (std::size_t i = 0; i < head.size(); ++i)
    put(i, head[i]);
  // The tail ends at group 7. With head {0xfe80} and tail {1}, bytes 0-1 are fe 80, bytes 14-15
  // are 00 01, and all bytes between stay 0.
  for (std::size_t i = 0; i < tail.size(); ++i)
    put(kMostGroups - tail.size() + i, tail[i]);
  return bytes;
}

}  // namespace

std::optional<Ipv4Bytes> ReadIpv4Text(std::string_view text) {
  const std::vector<std::string_view> parts = Parts(text, '.');
  // A missing or extra dot gives a count other than 4.
  if (parts.size() != 4)
    return std::nullopt;
  Ipv4Bytes bytes{};
  for (std::size_t i = 0; i < 4; ++i) {
    if (parts[i].size() > 3 || !AllDigits(parts[i], false))
      return std::nullopt;
    // A part of up to 3 digits that WholeNumber cannot give as one byte is rejected here.
    const std::optional<std::uint8_t> value = WholeNumber<std::uint8_t>(parts[i]);
    if (!value)
      return std::nullopt;
    bytes[i] = *value;
  }
  return bytes;
}

std::optional<Ipv6Bytes> ReadIpv6Text(std::string_view text) {
  const std::size_t gap = text.find("::");
  if (gap == std::string_view::npos) {
    const auto groups = Groups(text, true);
    // Without "::" all 8 groups must be written out.
    if (!groups || groups->size() != kMostGroups)
      return std::nullopt;
    return BytesOf(*groups, {});
  }
  const std::string_view after = text.substr(gap + 2);
  if (after.find("::") != std::string_view::npos)
    return std::nullopt;
  // Only the tail may end in dotted IPv4, so the head is read with endsAddress false.
  const auto head = Groups(text.substr(0, gap), false);
  const auto tail = Groups(after, true);
  // The gap stands for at least one zero group.
  if (!head || !tail || head->size() + tail->size() >= kMostGroups)
    return std::nullopt;
  return BytesOf(*head, *tail);
}

ZonedText SplitZone(std::string_view text) {
  // Only the first '%' splits: "fe80::1%eth0" gives "fe80::1" and "eth0". Text without '%' gives
  // an empty zone.
  const std::size_t at = text.find('%');
  if (at == std::string_view::npos)
    return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace halvane
