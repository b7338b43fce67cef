#pragma once
#include <optional>
#include <string_view>

#include "snapshot/raw_rows.h"

namespace halvane {

// Dotted decimal "a.b.c.d", each part 0-255 in decimal digits; none for any other text.
std::optional<Ipv4Bytes> ReadIpv4Text(std::string_view text);

// An IPv6 address as written in RFC 4291: up to eight groups of 1-4 hexadecimal digits, one "::"
// for a run of zero groups, the last 32 bits optionally as dotted decimal. No zone; none for any
// other text.
std::optional<Ipv6Bytes> ReadIpv6Text(std::string_view text);

// An IPv6 address text split at its zone: "fe80::1%eth0" gives "fe80::1" and "eth0". A text
// without '%' has an empty zone.
struct ZonedText {
  std::string_view address;
  std::string_view zone;
};
ZonedText SplitZone(std::string_view text);

}  // namespace halvane
