#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "snapshot/raw_rows.h"

namespace halvane {

// One endpoint of a socket as the kernel lists it, before its owning process is known: an IPv4
// endpoint (of an IPv4 socket, or the IPv4 side of an IPv6 one) or an IPv6 endpoint.
struct SocketEntry {
  int linuxState = 0;     // the kernel's TCP state number: 1 established ... 12 new SYN received
  Ipv4Bytes localAddr{};  // IPv4 endpoints
  std::uint16_t localPort = 0;
  Ipv4Bytes remoteAddr{};  // IPv4 endpoints
  std::uint16_t remotePort = 0;
  std::uint64_t inode = 0;  // 0 when no file stands for the socket (time-wait, request sockets)
  std::uint32_t uid = 0;    // the account that owns the socket: whoever created it
  bool ipv6 = false;        // an IPv6 endpoint: the addresses below hold it
  Ipv6Bytes localAddr6{};
  Ipv6Bytes remoteAddr6{};
  std::uint32_t scope = 0;  // the interface of a link-local endpoint; 0 when none or unknown
  // A TCP socket's traffic, when the dump asked for it and the kernel's tcp_info holds it.
  std::optional<TcpByteCounts> bytes;

  friend bool operator==(const SocketEntry&, const SocketEntry&) = default;
};

// The endpoints of a table's sockets, those of AF_INET sockets apart from those of AF_INET6
// sockets (which may be IPv4 endpoints too), each in the order of the table.
struct SocketsByFamily {
  std::vector<SocketEntry> ofIpv4Sockets;
  std::vector<SocketEntry> ofIpv6Sockets;
};

// The endpoints one socket stands for: one, or two for a dual-stack socket bound to ::.
struct SocketEndpoints {
  std::array<SocketEntry, 2> items{};
  std::size_t count = 0;
  void Add(const SocketEntry& entry) { items[count++] = entry; }
};

// The IPv4 address inside ::ffff:a.b.c.d, or none for any other address.
inline std::optional<Ipv4Bytes> MappedIpv4(const Ipv6Bytes& addr) {
  if (!IsIpv4Mapped(addr))
    return std::nullopt;
  return LastFourBytes(addr);
}

inline bool IsUnspecifiedIpv6(const Ipv6Bytes& addr) {
  for (std::uint8_t b : addr) {
    if (b != 0) {
      return false;
    }
  }
  return true;
}

// The IPv4 form of one end of an IPv6 socket: mapped addresses, and :: as 0.0.0.0.
inline std::optional<Ipv4Bytes> Ipv4FormOfEnd(const Ipv6Bytes& addr) {
  if (IsUnspecifiedIpv6(addr)) {
    return Ipv4Bytes{};
  }
  return MappedIpv4(addr);
}

// Whether the address is link-local (fe80::/10): only then does a scope belong to it.
inline bool IsLinkLocalIpv6(const Ipv6Bytes& addr) {
  return addr[0] == 0xfe && (addr[1] & 0xc0) == 0x80;
}

// The IPv4 endpoints served by an IPv6 socket, or none when it serves only IPv6.
// A socket whose local address is ::ffff:a.b.c.d carries IPv4 traffic. A socket bound to ::
// carries it only when it is dual-stack (not IPV6_V6ONLY); `anyAcceptsIpv4` says so, and
// callers that cannot tell pass false. The remote end must be mapped or unspecified.
inline std::optional<std::pair<Ipv4Bytes, Ipv4Bytes>> Ipv4EndpointsOfIpv6(const Ipv6Bytes& local,
                                                                          const Ipv6Bytes& remote,
                                                                          bool anyAcceptsIpv4) {
  if (IsUnspecifiedIpv6(local) && !anyAcceptsIpv4) {
    return std::nullopt;
  }
  const std::optional<Ipv4Bytes> local4 = Ipv4FormOfEnd(local);
  const std::optional<Ipv4Bytes> remote4 = Ipv4FormOfEnd(remote);
  if (!local4 || !remote4) {
    return std::nullopt;
  }
  return std::pair{*local4, *remote4};
}

// The endpoints of an IPv6 socket whose other fields `base` holds: the IPv4 endpoint it serves
// (as Ipv4EndpointsOfIpv6 tells), and the IPv6 endpoint unless its local address is IPv4-mapped.
// `interfaceIndex` is the device the socket is bound to; it scopes link-local addresses.
inline SocketEndpoints EndpointsOfIpv6Socket(SocketEntry base, const Ipv6Bytes& local,
                                             const Ipv6Bytes& remote, bool anyAcceptsIpv4,
                                             std::uint32_t interfaceIndex) {
  SocketEndpoints endpoints;
  if (const auto ends = Ipv4EndpointsOfIpv6(local, remote, anyAcceptsIpv4)) {
    SocketEntry v4 = base;
    v4.localAddr = ends->first;
    v4.remoteAddr = ends->second;
    endpoints.Add(v4);
  }
  if (!IsIpv4Mapped(local)) {
    SocketEntry v6 = base;
    v6.ipv6 = true;
    v6.localAddr6 = local;
    v6.remoteAddr6 = remote;
    v6.scope = IsLinkLocalIpv6(local) || IsLinkLocalIpv6(remote) ? interfaceIndex : 0;
    endpoints.Add(v6);
  }
  return endpoints;
}

}  // namespace halvane
