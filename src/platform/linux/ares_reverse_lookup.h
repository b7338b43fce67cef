#pragma once
#include <memory>
#include <string>

#include "snapshot/reverse_lookup.h"

namespace halvane {

// How the c-ares lookup asks.
struct AresLookupSettings {
  // The name servers as c-ares' "host:port,..." list; empty: the system's (/etc/resolv.conf).
  std::string servers;
  int timeoutMs = 2000;  // for the first try; c-ares lengthens it for the next
  int tries = 2;
  // Looks into the hosts file (/etc/hosts; c-ares 1.18 reads no other for an address) before
  // asking DNS.
  bool hostsFile = true;
};

// What an address named by the hosts file is good for, in seconds: the file has no TTL.
inline constexpr std::uint32_t kHostsFileTtlSeconds = 300;

// Reverse lookups with c-ares on a thread of their own: the hosts file, then a PTR query of the
// address's in-addr.arpa or ip6.arpa name, whose reply ReadPtrReply reads for the name and its
// TTL. Null when c-ares cannot start (no memory, no thread, no servers in the list given).
std::unique_ptr<IReverseLookup> MakeAresReverseLookup(const AresLookupSettings& settings = {});

}  // namespace halvane
