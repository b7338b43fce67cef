/*
 * Turns the text of a services database into a map from port and transport to a service name. The
 * constructor walks the text one line at a time, drops the part after "#", takes the first two
 * words as name and "port/protocol", and skips any line where one of them does not parse. NameOf
 * looks a pair up in that map.
 */
#include "snapshot/port_services.h"

#include <algorithm>

#include "snapshot/whole_number.h"

namespace halvane {
namespace {

constexpr std::size_t kLongestName = 64;

// Returns the next run of characters that are not spaces, tabs or carriage returns, and moves `at`
// past it. At the end of the line it returns empty and sets `at` to the line's size.
std::string_view NextWord(std::string_view line, std::size_t& at) {
  const std::size_t begin = line.find_first_not_of(" \t\r", at);
  if (begin == std::string_view::npos) {
    at = line.size();
    return {};
  }
  const std::size_t end = std::min(line.find_first_of(" \t\r", begin), line.size());
  at = end;
  return line.substr(begin, end - begin);
}

bool Printable(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Only visible ASCII passes: control bytes, space, DEL and every byte of 0x80 or more make the
    // name unusable.
    if (byte < 0x21 || byte >= 0x7f)
      return false;
  }
  return !text.empty() && text.size() <= kLongestName;
}

}  // namespace

PortServices::PortServices(std::string_view servicesText) {
  std::size_t pos = 0;
  while (pos < servicesText.size()) {
    // A last line without "\n" makes find give npos; the min clamps it to the end, and `end + 1`
    // then ends the loop.
    const std::size_t end = std::min(servicesText.find('\n', pos), servicesText.size());
    std::string_view line = servicesText.substr(pos, end - pos);
    pos = end + 1;
    line = line.substr(0, line.find('#'));
    std::size_t at = 0;
    const std::string_view name = NextWord(line, at);
    const std::string_view portAndProtocol = NextWord(line, at);
    const std::size_t slash = portAndProtocol.find('/');
    // A line that is blank, is only a comment, or has a name that is empty, longer than 64 bytes
    // or not printable, or that has no slash, is skipped.
    if (!Printable(name) || slash == std::string_view::npos)
      continue;
    const std::optional<std::uint16_t> port =
        WholeNumber<std::uint16_t>(portAndProtocol.substr(0, slash));
    if (!port)
      continue;
    const std::string_view protocol = portAndProtocol.substr(slash + 1);
    if (protocol != "tcp" && protocol != "udp")
      continue;
    // try_emplace keeps the first name for a key: "echo 7/tcp" stores key 7 << 1 | 1 = 15, and a
    // later "ping 7/tcp" leaves it. The map keeps its own copy of the name.
    names_.try_emplace(Key(*port, protocol == "tcp" ? Transport::Tcp : Transport::Udp), name);
  }
}

const std::string& PortServices::NameOf(std::uint16_t port, Transport transport) const {
  // A static empty string, so the returned reference outlives this call when no name is found.
  static const std::string kNone;
  const auto found = names_.find(Key(port, transport));
  return found == names_.end() ? kNone : found->second;
}

}  // namespace halvane
