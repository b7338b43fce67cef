#pragma once
#include <string>
#include <string_view>

#include "snapshot/raw_rows.h"

namespace halvane {

// The address in the text form of RFC 5952: lower-case hexadecimal groups without leading
// zeros, the longest run of two or more zero groups (the first of equally long runs) written
// "::", and an IPv4-mapped address as "::ffff:a.b.c.d". A scope other than 0 follows as a zone:
// "%" and the interface's name, or its index where `zoneName` is empty; never on "::".
std::string Ipv6Text(const Ipv6Bytes& addr, std::uint32_t scope = 0,
                     std::string_view zoneName = {});

}  // namespace halvane
