/*
 * Runs netlink sock_diag dumps of the kernel's socket tables and turns the replies into
 * SocketEntry rows. RunDump opens a NETLINK_SOCK_DIAG socket with a receive timeout and sends the
 * request that its caller builds. That request is either a per-family SOCK_DIAG_BY_FAMILY dump or
 * a TCPDIAG_GETSOCK dump that walks both TCP families at once. RunDump then feeds each received
 * datagram to a DiagReplyCollector until the kernel reports the end of the dump. The collector
 * parses each inet_diag_msg and its attributes into endpoints, drops repeated cookies, and records
 * whether each row came from an IPv6 socket, so the Take methods can order or split the rows. A
 * failed send, a failed or truncated receive, or an error message makes the whole dump none, so
 * callers can fall back to another source.
 */
#include "platform/linux/netlink_diag.h"

#include "platform/linux/tcp_info_bytes.h"
#include "platform/linux/unique_fd.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace halvane {
namespace {

// A cookie of all ones is never recorded for de-duplication, so a socket carrying it is kept each
// time it appears.
constexpr std::uint64_t kNoCookie = ~std::uint64_t{0};
// The kernel never sends a dump datagram larger than 32 KiB (it caps each part of a dump
// there, whatever the receive buffer), so a bigger buffer would not save a single call.
constexpr std::size_t kReceiveBufferSize = 64 * 1024;
// Guards against a kernel that stops answering; a dump normally ends in milliseconds.
constexpr time_t kReceiveTimeoutSeconds = 3;

// Copying instead of casting reads structures at any offset in the datagram, aligned or not; the
// caller must keep offset + sizeof(T) within `bytes`.
template <typename T>
T ReadAt(std::span<const std::byte> bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

// The field holds the port's bytes high first in memory, so reading them that way works on any
// host order: bytes 0x00 0x50 give port 80.
std::uint16_t PortFromNetworkOrder(std::uint16_t raw) {
  std::uint8_t bytes[2];
  std::memcpy(bytes, &raw, sizeof bytes);
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

// Copies the leading bytes.size() bytes of the kernel's 16-byte address field, in network order.
template <typename Bytes>
Bytes AddressBytes(const __be32 (&words)[4]) {
  Bytes bytes{};
  std::memcpy(bytes.data(), words, bytes.size());
  return bytes;
}

// The payload of the first attribute of `type`, if present and well formed.
std::optional<std::span<const std::byte>> FindAttribute(std::span<const std::byte> attrs,
                                                        std::uint16_t type) {
  // Each nla_len counts its own 4-byte header but not the padding; the next attribute starts at
  // the length rounded up to 4, so an nla_len of 5 advances 8 bytes.
  std::size_t offset = 0;
  while (attrs.size() - offset >= NLA_HDRLEN) {
    const auto attr = ReadAt<nlattr>(attrs, offset);
    const std::size_t available = attrs.size() - offset;
    // A length shorter than a header or running past the end means the framing is lost, so the
    // search stops instead of guessing.
    if (attr.nla_len < NLA_HDRLEN || attr.nla_len > available) {
      return std::nullopt;
    }
    // The mask drops the nested and byte-order flag bits, so only the attribute type is compared.
    if ((attr.nla_type & NLA_TYPE_MASK) == type) {
      return attrs.subspan(offset + NLA_HDRLEN, attr.nla_len - NLA_HDRLEN);
    }
    // The min keeps offset within the span when the last attribute's padding is cut off; otherwise
    // the unsigned subtraction in the loop test would wrap.
    offset += std::min<std::size_t>(NLA_ALIGN(attr.nla_len), available);
  }
  return std::nullopt;
}

// The one-byte payload of the first attribute of `type`, if present and not empty.
std::optional<std::uint8_t> FindU8Attribute(std::span<const std::byte> attrs, std::uint16_t type) {
  const std::optional<std::span<const std::byte>> payload = FindAttribute(attrs, type);
  if (!payload || payload->empty()) {
    return std::nullopt;
  }
  return ReadAt<std::uint8_t>(*payload, 0);
}

// The byte counters of the socket's tcp_info, when the reply carries one long enough.
std::optional<TcpByteCounts> ByteCountsOf(std::span<const std::byte> attrs) {
  // UDP replies and requests without DiagExtras::kTcpInfo carry no INET_DIAG_INFO, so their bytes
  // stay none; TcpInfoByteCounts judges the length.
  const std::optional<std::span<const std::byte>> info = FindAttribute(attrs, INET_DIAG_INFO);
  return info ? TcpInfoByteCounts(*info) : std::nullopt;
}

// Fills the fields common to every endpoint once. An AF_INET socket gives one endpoint; an
// AF_INET6 socket is split by EndpointsOfIpv6Socket; any other family gives none, which AddSocket
// drops.
SocketEndpoints EndpointsOf(const inet_diag_msg& msg, std::span<const std::byte> attrs) {
  SocketEntry base;
  base.linuxState = msg.idiag_state;
  base.localPort = PortFromNetworkOrder(msg.id.idiag_sport);
  base.remotePort = PortFromNetworkOrder(msg.id.idiag_dport);
  base.inode = msg.idiag_inode;
  base.uid = msg.idiag_uid;
  base.bytes = ByteCountsOf(attrs);
  SocketEndpoints endpoints;
  if (msg.idiag_family == AF_INET) {
    base.localAddr = AddressBytes<Ipv4Bytes>(msg.id.idiag_src);
    base.remoteAddr = AddressBytes<Ipv4Bytes>(msg.id.idiag_dst);
    endpoints.Add(base);
  } else if (msg.idiag_family == AF_INET6) {
    // Dual-stack only when the attribute is present and zero; a missing or empty attribute
    // compares unequal and counts as IPv6-only.
    const bool dualStack = FindU8Attribute(attrs, INET_DIAG_SKV6ONLY) == std::uint8_t{0};
    endpoints = EndpointsOfIpv6Socket(base, AddressBytes<Ipv6Bytes>(msg.id.idiag_src),
                                      AddressBytes<Ipv6Bytes>(msg.id.idiag_dst), dualStack,
                                      msg.id.idiag_if);
  }
  return endpoints;
}

// NLMSG_DONE carries an int status; a negative one means the kernel ended the dump on an error.
DiagDumpStatus StatusOfDone(std::span<const std::byte> payload) {
  if (payload.size() >= sizeof(int) && ReadAt<int>(payload, 0) < 0) {
    return DiagDumpStatus::kFailed;
  }
  return DiagDumpStatus::kDone;
}

// A zeroed sockaddr_nl (nl_pid 0) addresses the kernel. Interrupted sends are retried, and a short
// send counts as failure.
bool SendToKernel(int fd, const void* request, std::size_t size) {
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  ssize_t sent;
  do {
    sent =
        ::sendto(fd, request, size, 0, reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
  } while (sent < 0 && errno == EINTR);
  return sent == static_cast<ssize_t>(size);
}

// The idiag_ext bits of a request: INET_DIAG_INFO brings each TCP socket's tcp_info along in
// the same reply.
std::uint8_t ExtensionsOf(DiagExtras extras) {
  // Bit n-1 of idiag_ext asks for attribute n.
  return extras == DiagExtras::kTcpInfo ? std::uint8_t{1U << (INET_DIAG_INFO - 1)} : 0;
}

bool SendDumpRequest(int fd, std::uint8_t family, std::uint8_t protocol, DiagExtras extras) {
  struct {
    nlmsghdr header;
    inet_diag_req_v2 body;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = 1;
  request.body.sdiag_family = family;
  request.body.sdiag_protocol = protocol;
  request.body.idiag_ext = ExtensionsOf(extras);
  request.body.idiag_states = ~0U;  // every state, bound-only TCP sockets included
  return SendToKernel(fd, &request, sizeof request);
}

// The older request: the kernel walks its TCP tables once for both address families, listing
// the sockets in `states` (a bit per kernel TCP state).
bool SendBothFamiliesTcpRequest(int fd, DiagExtras extras, std::uint32_t states = ~0U) {
  struct {
    nlmsghdr header;
    inet_diag_req body;
  } request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = TCPDIAG_GETSOCK;
  request.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  request.header.nlmsg_seq = 1;
  request.body.idiag_family = AF_INET;  // ignored by the kernel in a dump: both are listed
  request.body.idiag_states = states;
  request.body.idiag_ext = ExtensionsOf(extras);
  return SendToKernel(fd, &request, sizeof request);
}

// One datagram from the kernel into `buffer`; its length, or none on failure or truncation.
std::optional<std::size_t> ReceiveDatagram(int fd, std::vector<std::byte>& buffer) {
  // EINTR retries the receive, and a datagram from any sender but the kernel is skipped. MSG_TRUNC
  // means the buffer lost part of the dump, so the whole dump fails.
  for (;;) {
    sockaddr_nl sender{};
    iovec part{buffer.data(), buffer.size()};
    msghdr message{};
    message.msg_name = &sender;
    message.msg_namelen = sizeof sender;
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    const ssize_t received = ::recvmsg(fd, &message, 0);
    if (received < 0 && errno == EINTR) {
      continue;
    }
    if (received < 0 || (message.msg_flags & MSG_TRUNC) != 0) {
      return std::nullopt;
    }
    if (sender.nl_pid != 0) {
      continue;  // not from the kernel
    }
    return static_cast<std::size_t>(received);
  }
}

}  // namespace

// Walks the netlink messages packed in one datagram. kMore asks the caller for the next datagram.
// The first DONE or ERROR message decides the result, and messages after it are ignored. Types
// other than the socket replies are skipped.
DiagDumpStatus DiagReplyCollector::Feed(std::span<const std::byte> datagram) {
  std::size_t offset = 0;
  while (datagram.size() - offset >= NLMSG_HDRLEN) {
    const auto header = ReadAt<nlmsghdr>(datagram, offset);
    const std::size_t available = datagram.size() - offset;
    // A bad length ends this datagram only; the dump still goes on with the next one.
    if (header.nlmsg_len < NLMSG_HDRLEN || header.nlmsg_len > available) {
      return DiagDumpStatus::kMore;  // framing is lost for the rest of this datagram
    }
    const auto payload = datagram.subspan(offset + NLMSG_HDRLEN, header.nlmsg_len - NLMSG_HDRLEN);
    switch (header.nlmsg_type) {
      case NLMSG_DONE:
        return StatusOfDone(payload);
      case NLMSG_ERROR:
        return DiagDumpStatus::kFailed;
      case SOCK_DIAG_BY_FAMILY:
      case TCPDIAG_GETSOCK:
        AddSocket(payload);
        break;
      default:
        break;
    }
    offset += std::min<std::size_t>(NLMSG_ALIGN(header.nlmsg_len), available);
  }
  return DiagDumpStatus::kMore;
}

// The attributes start after the inet_diag_msg, rounded up to 4 bytes. The clamp gives a short
// payload an empty attribute span instead of an out-of-range one.
void DiagReplyCollector::AddSocket(std::span<const std::byte> payload) {
  if (payload.size() < sizeof(inet_diag_msg)) {
    return;
  }
  const auto msg = ReadAt<inet_diag_msg>(payload, 0);
  const std::size_t attrsOffset = std::min<std::size_t>(NLMSG_ALIGN(sizeof msg), payload.size());
  const SocketEndpoints endpoints = EndpointsOf(msg, payload.subspan(attrsOffset));
  // A socket that yields no endpoints is dropped before its cookie is recorded.
  if (endpoints.count == 0) {
    return;
  }
  // The cookie arrives as two 32-bit halves, low half first: {0x1, 0x2} gives 0x200000001.
  const std::uint64_t cookie =
      msg.id.idiag_cookie[0] | (std::uint64_t{msg.id.idiag_cookie[1]} << 32);
  // A cookie already seen in this dump adds no rows again.
  if (cookie != kNoCookie && !cookies_.insert(cookie).second) {
    return;
  }
  // An IPv6 socket may give both IPv4 and IPv6 endpoints; each row is tagged by the socket's
  // family, not by the endpoint's.
  for (std::size_t i = 0; i < endpoints.count; ++i) {
    entries_.push_back(endpoints.items[i]);
    fromIpv6_.push_back(msg.idiag_family == AF_INET6);
  }
}

// Splits the rows by socket family, keeping dump order in each, and leaves the collector empty.
SocketsByFamily DiagReplyCollector::TakeEntriesByFamily() {
  SocketsByFamily sockets;
  for (std::size_t i = 0; i < entries_.size(); ++i)
    (fromIpv6_[i] ? sockets.ofIpv6Sockets : sockets.ofIpv4Sockets).push_back(entries_[i]);
  entries_.clear();
  fromIpv6_.clear();
  return sockets;
}

// Two passes put every AF_INET socket's rows before every AF_INET6 socket's, each in dump order:
// v6, v4, v6 becomes v4, v6, v6.
std::vector<SocketEntry> DiagReplyCollector::TakeEntriesIpv4First() {
  std::vector<SocketEntry> ordered;
  ordered.reserve(entries_.size());
  for (const bool ipv6 : {false, true}) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (fromIpv6_[i] == ipv6) {
        ordered.push_back(entries_[i]);
      }
    }
  }
  entries_.clear();
  fromIpv6_.clear();
  return ordered;
}

namespace {

// Opens a sock_diag socket, sends the request and collects the reply until the dump ends.
template <typename SendRequest>
std::optional<DiagReplyCollector> RunDump(SendRequest sendRequest) {
  // UniqueFd closes the socket on every return, and SOCK_CLOEXEC keeps it out of child processes.
  const UniqueFd fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (fd.get() < 0) {
    return std::nullopt;
  }
  // With the timeout, a kernel that stops answering makes recvmsg fail and the dump return none,
  // instead of blocking forever.
  const timeval timeout{kReceiveTimeoutSeconds, 0};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  if (!sendRequest(fd.get())) {
    return std::nullopt;
  }
  // One buffer is reused for every datagram; Feed reads it before the next receive overwrites it.
  std::vector<std::byte> buffer(kReceiveBufferSize);
  DiagReplyCollector collector;
  for (;;) {
    const std::optional<std::size_t> length = ReceiveDatagram(fd.get(), buffer);
    if (!length) {
      return std::nullopt;
    }
    switch (collector.Feed(std::span<const std::byte>(buffer.data(), *length))) {
      case DiagDumpStatus::kMore:
        break;
      case DiagDumpStatus::kDone:
        return collector;
      case DiagDumpStatus::kFailed:
        return std::nullopt;
    }
  }
}

}  // namespace

// Dumps a single family and protocol; any failure gives none so the caller can fall back.
std::optional<std::vector<SocketEntry>> DumpSockets(std::uint8_t family, std::uint8_t protocol,
                                                    DiagExtras extras) {
  std::optional<DiagReplyCollector> reply =
      RunDump([&](int fd) { return SendDumpRequest(fd, family, protocol, extras); });
  if (!reply) {
    return std::nullopt;
  }
  return reply->TakeEntries();
}

// One walk of the TCP tables for both families, returned with the IPv4 sockets' rows first.
std::optional<std::vector<SocketEntry>> DumpTcpSocketsOfBothFamilies(DiagExtras extras) {
  std::optional<DiagReplyCollector> reply =
      RunDump([&](int fd) { return SendBothFamiliesTcpRequest(fd, extras); });
  if (!reply) {
    return std::nullopt;
  }
  return reply->TakeEntriesIpv4First();
}

std::optional<SocketsByFamily> DumpBoundOnlyTcpSockets(DiagExtras extras) {
  constexpr int kTcpBoundInactive = 13;  // TCP_BOUND_INACTIVE, a state only dumps give
  // The state mask holds only the bound-inactive bit, so only those sockets come back, split by
  // their socket family.
  std::optional<DiagReplyCollector> reply = RunDump([&](int fd) {
    return SendBothFamiliesTcpRequest(fd, extras, std::uint32_t{1} << kTcpBoundInactive);
  });
  if (!reply) {
    return std::nullopt;
  }
  return reply->TakeEntriesByFamily();
}

}  // namespace halvane
