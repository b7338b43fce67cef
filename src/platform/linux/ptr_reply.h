#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "snapshot/reverse_lookup.h"

namespace halvane {

// The name a reverse lookup asks for: "4.3.2.1.in-addr.arpa" for 1.2.3.4, the 32 nibbles of an
// IPv6 address in reverse under "ip6.arpa".
std::string ReverseLookupName(const LookupAddress& address);

// A DNS reply message (RFC 1035) to a PTR question, from a name server: hostile bytes. Its
// first PTR record of the answer section gives the name and its TTL (a TTL with the top bit set
// counts as 0, RFC 2181); NXDOMAIN, or no PTR record in a good reply, is no name; any other
// reply code, a message that is no reply, or one cut short or malformed is a failure. Names are
// read with their compression pointers, each pointing before the one that led to it, no name
// longer than 255 bytes on the wire.
LookupAnswer ReadPtrReply(std::span<const std::uint8_t> message);

}  // namespace halvane
