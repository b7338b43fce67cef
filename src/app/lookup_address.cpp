/*
 * Turns a row's remote address text into the bytes a reverse lookup takes, or nothing for text
 * that is no address and for addresses no name server names. IPv4 text is tried first, then IPv6
 * without its zone; an IPv4-mapped IPv6 address is checked and stored as IPv4.
 */
#include "app/lookup_address.h"

#include <algorithm>

#include "snapshot/address_text.h"

namespace halvane {
namespace {

bool Ipv4WorthNaming(const Ipv4Bytes& a) {
  const bool thisNetwork = a[0] == 0;
  const bool loopback = a[0] == 127;
  const bool linkLocal = a[0] == 169 && a[1] == 254;
  const bool multicastOrReserved = a[0] >= 224;  // 224/4 multicast, 240/4 with the broadcast
  return !thisNetwork && !loopback && !linkLocal && !multicastOrReserved;
}

bool Ipv6WorthNaming(const Ipv6Bytes& a) {
  const bool zeroUpToLast =
      std::all_of(a.begin(), a.end() - 1, [](std::uint8_t b) { return b == 0; });
  // Bytes 0 to 14 are zero and the last is 0 or 1, which gives :: and ::1.
  const bool unspecifiedOrLoopback = zeroUpToLast && a[15] <= 1;
  // fe80::/10: first byte 0xfe, and the top two bits of the second are 10.
  const bool linkLocal = a[0] == 0xfe && (a[1] & 0xc0) == 0x80;
  const bool multicast = a[0] == 0xff;
  return !unspecifiedOrLoopback && !linkLocal && !multicast;
}

LookupAddress FromIpv4(const Ipv4Bytes& a) {
  LookupAddress address;
  std::copy(a.begin(), a.end(), address.bytes.begin());
  return address;
}

}  // namespace

std::optional<LookupAddress> AddressWorthNaming(std::string_view remoteIp) {
  if (const std::optional<Ipv4Bytes> v4 = ReadIpv4Text(remoteIp))
    return Ipv4WorthNaming(*v4) ? std::optional(FromIpv4(*v4)) : std::nullopt;
  const std::optional<Ipv6Bytes> v6 = ReadIpv6Text(SplitZone(remoteIp).address);
  if (!v6)
    return std::nullopt;
  if (IsIpv4Mapped(*v6)) {
    const Ipv4Bytes v4 = LastFourBytes(*v6);
    return Ipv4WorthNaming(v4) ? std::optional(FromIpv4(v4)) : std::nullopt;
  }
  if (!Ipv6WorthNaming(*v6))
    return std::nullopt;
  return LookupAddress{.ipv6 = true, .bytes = *v6};
}

}  // namespace halvane
