#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace halvane {

// An IPv4 address as its four bytes in network order: {127, 0, 0, 1} is 127.0.0.1.
using Ipv4Bytes = std::array<std::uint8_t, 4>;
// An IPv6 address as its 16 bytes in network order.
using Ipv6Bytes = std::array<std::uint8_t, 16>;

// Whether the address is ::ffff:a.b.c.d, an IPv4 address carried over IPv6.
constexpr bool IsIpv4Mapped(const Ipv6Bytes& addr) {
  for (std::size_t i = 0; i < 10; ++i) {
    if (addr[i] != 0)
      return false;
  }
  return addr[10] == 0xff && addr[11] == 0xff;
}

// The IPv4 address inside ::ffff:a.b.c.d (the last four bytes of any address).
constexpr Ipv4Bytes LastFourBytes(const Ipv6Bytes& addr) {
  return {addr[12], addr[13], addr[14], addr[15]};
}

// One end of an IPv6 endpoint: the address and, for a link-local address, the index of the
// interface it belongs to (0: none).
struct Ipv6End {
  Ipv6Bytes addr{};
  std::uint32_t scope = 0;
  std::uint16_t port = 0;
};

// The payload bytes a TCP connection has carried so far: sent (acknowledged by the peer) and
// received, each counted from the connection's start.
struct TcpByteCounts {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  friend bool operator==(const TcpByteCounts&, const TcpByteCounts&) = default;
};

// Who holds a TCP socket. A process unless the platform says otherwise; on Windows that
// process may be PID 0, the idle process, as the system reports it.
enum class SocketHolder : std::uint8_t {
  kProcess,      // the process `pid` names
  kKernel,       // no process: a time-wait, request or orphaned socket
  kAcceptQueue,  // no process yet: a connection in a listener's queue, not yet accepted
};

// One row of the platform's TCP table, ports already in host order.
struct RawTcpRow {
  std::int32_t state = 0;  // TcpStateText numbering (1 closed ... 12 delete TCB)
  Ipv4Bytes localAddr{};
  std::uint16_t localPort = 0;
  Ipv4Bytes remoteAddr{};
  std::uint16_t remotePort = 0;
  std::uint32_t pid = 0;
  // A process holds the socket but could not be seen without more rights: `pid` is then 0 and
  // `ownerUid` the account that owns the socket. `ownerOutOfSight`: more rights would not show
  // it either (it runs in another PID namespace, or opened the socket after the read saw it).
  bool ownerUnreadable = false;
  bool ownerOutOfSight = false;
  std::uint32_t ownerUid = 0;
  // Who holds a socket no process holds (`pid` is then 0), and for one in an accept queue the
  // listener's process (0: unknown). An unreadable owner is a process.
  SocketHolder holder = SocketHolder::kProcess;
  std::uint32_t listenerPid = 0;
  // The connection's traffic; none where the platform does not count it or was not asked to.
  std::optional<TcpByteCounts> bytes;
  // What the platform knows the socket by beside its ends (Linux: its inode; 0: nothing), so
  // that closing the connection never hits another socket that took the same ends.
  std::uint64_t socketId = 0;
};

// One row of the platform's UDP table.
struct RawUdpRow {
  Ipv4Bytes localAddr{};
  std::uint16_t localPort = 0;
  std::uint32_t pid = 0;
  bool ownerUnreadable = false;  // as in RawTcpRow
  bool ownerOutOfSight = false;
  std::uint32_t ownerUid = 0;
};

// One IPv6 TCP endpoint: an endpoint of an IPv6 socket that no IPv4 row stands for.
struct RawTcp6Row {
  std::int32_t state = 0;  // as in RawTcpRow
  Ipv6End local;
  Ipv6End remote;
  std::uint32_t pid = 0;
  bool ownerUnreadable = false;  // as in RawTcpRow
  bool ownerOutOfSight = false;
  std::uint32_t ownerUid = 0;
  SocketHolder holder = SocketHolder::kProcess;  // as in RawTcpRow
  std::uint32_t listenerPid = 0;
  std::optional<TcpByteCounts> bytes;  // as in RawTcpRow
  std::uint64_t socketId = 0;          // as in RawTcpRow
};

// One IPv6 UDP endpoint.
struct RawUdp6Row {
  Ipv6End local;
  std::uint32_t pid = 0;
  bool ownerUnreadable = false;  // as in RawTcpRow
  bool ownerOutOfSight = false;
  std::uint32_t ownerUid = 0;
};

}  // namespace halvane
