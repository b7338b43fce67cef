#include "snapshot/address_text.h"

#include "snapshot/whole_number.h"

namespace halvane {
namespace {

constexpr std::size_t kMostGroups = 8;

// The text before the first separator, taken off the front of `rest`; the whole of `rest`
// without one, which leaves `rest` empty and `more` false.
std::string_view TakePart(std::string_view& rest, char separator, bool& more) {
  const std::size_t at = rest.find(separator);
  const std::string_view part = rest.substr(0, at);
  more = at != std::string_view::npos;
  rest = more ? rest.substr(at + 1) : std::string_view();
  return part;
}

bool AllHexDigits(std::string_view text) {
  for (const char c : text) {
    const bool digit = c >= '0' && c <= '9';
    const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!digit && !letter)
      return false;
  }
  return !text.empty();
}

// Up to eight 16-bit groups.
struct Groups {
  std::uint16_t value[kMostGroups] = {};
  std::size_t count = 0;

  bool Add(std::uint16_t group) {
    if (count == kMostGroups)
      return false;
    value[count++] = group;
    return true;
  }
};

// The groups of a run written with ':' between them ("" for none), each 1-4 hexadecimal digits,
// the last possibly dotted decimal (two groups) where the run ends the address; none when a
// group is not.
std::optional<Groups> ReadGroups(std::string_view text, bool endsAddress) {
  Groups groups;
  for (bool more = !text.empty(); more;) {
    const std::string_view part = TakePart(text, ':', more);
    if (endsAddress && !more && part.find('.') != std::string_view::npos) {
      const std::optional<Ipv4Bytes> v4 = ReadIpv4Text(part);
      if (!v4 || !groups.Add(static_cast<std::uint16_t>((*v4)[0] << 8 | (*v4)[1])) ||
          !groups.Add(static_cast<std::uint16_t>((*v4)[2] << 8 | (*v4)[3])))
        return std::nullopt;
      break;
    }
    if (part.size() > 4 || !AllHexDigits(part) ||
        !groups.Add(*WholeNumber<std::uint16_t>(part, 16)))
      return std::nullopt;
  }
  return groups;
}

// The head's groups from the front, the tail's at the end, zero groups between.
Ipv6Bytes BytesOf(const Groups& head, const Groups& tail) {
  Ipv6Bytes bytes{};
  auto put = [&bytes](std::size_t group, std::uint16_t value) {
    bytes[group * 2] = static_cast<std::uint8_t>(value >> 8);
    bytes[group * 2 + 1] = static_cast<std::uint8_t>(value & 0xFF);
  };
  for (std::size_t i = 0; i < head.count; ++i)
    put(i, head.value[i]);
  for (std::size_t i = 0; i < tail.count; ++i)
    put(kMostGroups - tail.count + i, tail.value[i]);
  return bytes;
}

}  // namespace

// One pass over the text: an address column is read once per distinct address, and a busy
// host has tens of thousands of them. Three digits at most keep a part below 1000.
std::optional<Ipv4Bytes> ReadIpv4Text(std::string_view text) {
  Ipv4Bytes bytes{};
  std::size_t part = 0;
  std::size_t digits = 0;
  unsigned value = 0;
  for (const char c : text) {
    const auto digit = static_cast<unsigned>(static_cast<unsigned char>(c)) - '0';
    if (digit <= 9 && digits < 3) {
      value = value * 10 + digit;
      ++digits;
      continue;
    }
    if (c != '.' || digits == 0 || value > 255 || part + 1 == bytes.size())
      return std::nullopt;
    bytes[part++] = static_cast<std::uint8_t>(value);
    digits = 0;
    value = 0;
  }
  if (digits == 0 || value > 255 || part + 1 != bytes.size())
    return std::nullopt;
  bytes[part] = static_cast<std::uint8_t>(value);
  return bytes;
}

std::optional<Ipv6Bytes> ReadIpv6Text(std::string_view text) {
  const std::size_t gap = text.find("::");
  if (gap == std::string_view::npos) {
    const std::optional<Groups> groups = ReadGroups(text, true);
    if (!groups || groups->count != kMostGroups)
      return std::nullopt;
    return BytesOf(*groups, {});
  }
  const std::string_view after = text.substr(gap + 2);
  if (after.find("::") != std::string_view::npos)
    return std::nullopt;
  const std::optional<Groups> head = ReadGroups(text.substr(0, gap), false);
  const std::optional<Groups> tail = ReadGroups(after, true);
  // The gap stands for at least one zero group.
  if (!head || !tail || head->count + tail->count >= kMostGroups)
    return std::nullopt;
  return BytesOf(*head, *tail);
}

ZonedText SplitZone(std::string_view text) {
  const std::size_t at = text.find('%');
  if (at == std::string_view::npos)
    return {text, {}};
  return {text.substr(0, at), text.substr(at + 1)};
}

}  // namespace halvane
