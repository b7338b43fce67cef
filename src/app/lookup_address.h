#pragma once
#include <optional>
#include <string_view>

#include "snapshot/reverse_lookup.h"

namespace halvane {

// The remote address of a row, as the row writes it, when a name server could name it; none
// for no address or any other text, and for the kinds nobody names: unspecified, loopback,
// link-local, multicast and broadcast (IPv4 240.0.0.0/4 with it). An IPv4 address carried over
// IPv6 (::ffff:a.b.c.d) is looked up as the IPv4 address.
std::optional<LookupAddress> AddressWorthNaming(std::string_view remoteIp);

}  // namespace halvane
