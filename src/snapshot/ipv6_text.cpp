#include "snapshot/ipv6_text.h"

#include <array>
#include <charconv>

#include "snapshot/text_forms.h"

namespace halvane {
namespace {

using Groups = std::array<unsigned, 8>;

Groups GroupsOf(const Ipv6Bytes& addr) {
  Groups groups{};
  for (std::size_t i = 0; i < groups.size(); ++i)
    groups[i] = static_cast<unsigned>(addr[2 * i] << 8 | addr[2 * i + 1]);
  return groups;
}

// The first longest run of at least two zero groups, as [begin, end); begin == end for none.
std::pair<std::size_t, std::size_t> LongestZeroRun(const Groups& groups) {
  std::size_t bestBegin = 0;
  std::size_t bestLength = 0;
  for (std::size_t i = 0; i < groups.size();) {
    if (groups[i] != 0) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < groups.size() && groups[end] == 0)
      ++end;
    if (end - i > bestLength) {
      bestBegin = i;
      bestLength = end - i;
    }
    i = end;
  }
  if (bestLength < 2)
    return {0, 0};
  return {bestBegin, bestBegin + bestLength};
}

void AppendHex(std::string& text, unsigned group) {
  char digits[4];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, group, 16);
  (void)error;  // four digits hold every group
  text.append(digits, end);
}

std::string GroupText(const Ipv6Bytes& addr) {
  if (IsIpv4Mapped(addr))
    return "::ffff:" + Ipv4Text(LastFourBytes(addr));
  const Groups groups = GroupsOf(addr);
  const auto [runBegin, runEnd] = LongestZeroRun(groups);
  std::string text;
  text.reserve(39);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (runBegin != runEnd && i == runBegin) {
      text += "::";
      i = runEnd - 1;
      continue;
    }
    if (!text.empty() && text.back() != ':')
      text += ':';
    AppendHex(text, groups[i]);
  }
  return text;
}

}  // namespace

std::string Ipv6Text(const Ipv6Bytes& addr, std::uint32_t scope, std::string_view zoneName) {
  std::string text = GroupText(addr);
  // A zone names the link of an address; the unspecified address "::" is on none.
  if (scope == 0 || addr == Ipv6Bytes{})
    return text;
  text += '%';
  if (zoneName.empty())
    text += std::to_string(scope);
  else
    text += zoneName;
  return text;
}

}  // namespace halvane
