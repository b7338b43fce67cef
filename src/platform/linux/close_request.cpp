/*
 * Turns a connection row's address and port texts into the helper's close request. Ports are
 * checked first. Each end is then parsed with inet_pton, and an IPv6 zone after "%" is resolved
 * through the caller's InterfaceIndexOf. Both ends write the same interfaceIndex field, so their
 * zones must agree. The finished request still goes through IsValidCloseConnection.
 */
#include "platform/linux/close_request.h"

#include <arpa/inet.h>
#include <net/if.h>

#include <cstring>

#include "snapshot/whole_number.h"

namespace halvane {
namespace {

using Address = std::array<std::uint8_t, 16>;

std::optional<std::uint16_t> PortOf(std::string_view text) {
  const std::optional<std::uint16_t> port = WholeNumber<std::uint16_t>(text);
  // Port 0 is refused, as is any text that is not a whole number of this width.
  return port && *port != 0 ? port : std::nullopt;
}

// inet_pton needs a terminated text; a text with a NUL inside is refused.
bool ParseAddress(int family, std::string_view text, Address& address) {
  // Without this check, c_str() would end the text at the NUL and inet_pton would parse only the
  // part before it.
  if (text.find('\0') != std::string_view::npos)
    return false;
  const std::string terminated(text);
  return ::inet_pton(family, terminated.c_str(), address.data()) == 1;
}

// The zone after "%": an interface's name, or its index in decimal.
std::optional<std::uint32_t> ZoneIndex(std::string_view zone, const InterfaceIndexOf& indexOf) {
  // IF_NAMESIZE counts the terminating NUL, so a zone of that many bytes or more cannot name an
  // interface.
  if (zone.empty() || zone.size() >= IF_NAMESIZE)
    return std::nullopt;
  // A decimal zone such as "3" is taken as the index itself, with no lookup; "0" is refused.
  if (const std::optional<std::uint32_t> number = WholeNumber<std::uint32_t>(zone))
    return *number != 0 ? number : std::nullopt;
  const std::uint32_t index = indexOf(std::string(zone));
  return index != 0 ? std::optional(index) : std::nullopt;
}

// One end's address and, for IPv6, its zone's interface (0 without a zone).
bool ParseEnd(bool ipv6, std::string_view text, const InterfaceIndexOf& indexOf, Address& address,
              std::uint32_t& interfaceIndex) {
  // An IPv4 text is not searched for "%", so one carrying a zone fails in inet_pton.
  if (!ipv6)
    return ParseAddress(AF_INET, text, address);
  const std::size_t percent = text.find('%');
  if (percent == std::string_view::npos)
    return ParseAddress(AF_INET6, text, address);
  const std::optional<std::uint32_t> zone = ZoneIndex(text.substr(percent + 1), indexOf);
  // Once one end has set a nonzero index, the other end's zone must name the same interface:
  // "fe80::1%eth0" with "fe80::2%2" passes only when eth0 has index 2.
  if (!zone || (interfaceIndex != 0 && interfaceIndex != *zone))
    return false;
  interfaceIndex = *zone;
  return ParseAddress(AF_INET6, text.substr(0, percent), address);
}

}  // namespace

std::optional<helper::CloseConnectionRequest> CloseRequestOf(const ConnectionEndTexts& ends,
                                                             const InterfaceIndexOf& indexOf) {
  helper::CloseConnectionRequest request;
  request.ipv6 = ends.ipv6;
  request.inode = ends.inode;
  const std::optional<std::uint16_t> localPort = PortOf(ends.localPort);
  const std::optional<std::uint16_t> remotePort = PortOf(ends.remotePort);
  if (!localPort || !remotePort)
    return std::nullopt;
  request.localPort = *localPort;
  request.remotePort = *remotePort;
  if (!ParseEnd(ends.ipv6, ends.localIP, indexOf, request.localAddr, request.interfaceIndex) ||
      !ParseEnd(ends.ipv6, ends.remoteIP, indexOf, request.remoteAddr, request.interfaceIndex))
    return std::nullopt;
  if (!helper::IsValidCloseConnection(request))
    return std::nullopt;
  return request;
}

std::uint32_t SystemInterfaceIndex(const std::string& name) {
  return ::if_nametoindex(name.c_str());
}

}  // namespace halvane
