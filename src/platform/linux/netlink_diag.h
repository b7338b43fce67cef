#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/linux/socket_entry.h"

namespace halvane {

// Where a sock_diag dump stands after one reply datagram.
enum class DiagDumpStatus {
  kMore,    // the dump goes on in the next datagram
  kDone,    // NLMSG_DONE: the dump is complete
  kFailed,  // NLMSG_ERROR, or NLMSG_DONE carrying an error: the dump is not usable
};

// What a dump asks for beyond the socket records.
enum class DiagExtras {
  kNone,
  kTcpInfo,  // each TCP socket's tcp_info (INET_DIAG_INFO): its byte counters, in the same reply
};

// Collects the socket endpoints of one SOCK_DIAG_BY_FAMILY dump from its reply datagrams.
//
// AF_INET sockets are taken as they are. An AF_INET6 socket gives an IPv4 endpoint when it
// serves IPv4: a local address ::ffff:a.b.c.d, or a local address :: on a socket whose
// INET_DIAG_SKV6ONLY attribute is present and 0 (the kernel sends it, unasked, for listening and
// unconnected sockets, which are the only ones that can stay bound to ::). It gives an IPv6
// endpoint unless its local address is IPv4-mapped: a dual-stack socket on :: gives both, the
// IPv4 one first. A link-local endpoint takes the socket's bound interface as its scope.
//
// Socket records come as SOCK_DIAG_BY_FAMILY messages, or as TCPDIAG_GETSOCK messages in the
// reply to the older request that dumps the TCP sockets of both families in one walk.
//
// A socket record carrying an INET_DIAG_INFO attribute long enough for tcp_info's byte counters
// gives its endpoints those counters (TcpInfoByteCounts); a shorter one (older kernels), an
// empty one (UDP) or none leaves them unknown.
//
// A dump is not atomic, so a socket listed twice (same cookie) is kept once, where it came
// first. The parser never reads past the end of a datagram: a message too short for its
// socket record is skipped, and a header whose length does not fit ends the datagram.
class DiagReplyCollector {
 public:
  DiagDumpStatus Feed(std::span<const std::byte> datagram);

  // In the order of the dump.
  const std::vector<SocketEntry>& entries() const { return entries_; }
  std::vector<SocketEntry> TakeEntries() {
    fromIpv6_.clear();
    return std::move(entries_);
  }
  // The entries of AF_INET sockets first, then those of AF_INET6 sockets, each in the order of
  // the dump: what a dump of each family after the other gives.
  std::vector<SocketEntry> TakeEntriesIpv4First();
  // The entries of AF_INET sockets apart from those of AF_INET6 sockets.
  SocketsByFamily TakeEntriesByFamily();

 private:
  void AddSocket(std::span<const std::byte> payload);

  std::vector<SocketEntry> entries_;
  std::vector<bool> fromIpv6_;  // per entry: whether an AF_INET6 socket gave it
  std::unordered_set<std::uint64_t> cookies_;
};

// Dumps every socket of one address family (AF_INET or AF_INET6) and protocol (IPPROTO_TCP or
// IPPROTO_UDP), in all states, over a NETLINK_SOCK_DIAG socket of its own. The result keeps
// the order of the dump; none when netlink is unavailable or the dump fails.
std::optional<std::vector<SocketEntry>> DumpSockets(std::uint8_t family, std::uint8_t protocol,
                                                    DiagExtras extras = DiagExtras::kNone);

// The TCP sockets of both families in one walk of the kernel's tables (the TCPDIAG_GETSOCK
// request), in the order DumpSockets for AF_INET and then for AF_INET6 gives them; none when
// the kernel does not answer that request.
std::optional<std::vector<SocketEntry>> DumpTcpSocketsOfBothFamilies(
    DiagExtras extras = DiagExtras::kNone);

// The TCP sockets of both families that are bound but neither listen nor connect (kernels
// from 6.1 list them; older ones give none), in one walk of the kernel's tables; none when the
// kernel does not answer the request.
std::optional<SocketsByFamily> DumpBoundOnlyTcpSockets(DiagExtras extras = DiagExtras::kNone);

}  // namespace halvane
