/*
 * Tests DiagReplyCollector, which turns sock_diag netlink reply datagrams into SocketEntry values,
 * and DumpSockets, which asks the running kernel for such a dump. The table-driven cases build
 * replies byte by byte: SocketPayload lays out one inet_diag_msg with its attributes, Message
 * wraps it in an aligned netlink header, and Join packs messages into one datagram. FeedAll hands
 * each datagram to the collector until it reports an end. Recorded dumps from a real machine are
 * replayed whole, cut at every length and corrupted at every byte, checking that earlier sockets
 * survive. The live tests open loopback sockets and look for them in a fresh dump.
 */
#include "platform/linux/netlink_diag.h"

#include <gtest/gtest.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/tcp_info_bytes.h"
#include "platform/linux/unique_fd.h"
#include "platform_linux/loopback_listener.h"
#include "platform_linux/socket_test_support.h"

namespace halvane {
namespace {

using test_support::Entry;
using test_support::Entry6;
using Bytes = std::vector<std::byte>;

// All 64 bits set; the RowsWithoutCookieAllKept case expects rows carrying this cookie never to be
// merged as duplicates, unlike rows sharing any other cookie.
constexpr std::uint64_t kNoCookie = ~std::uint64_t{0};

// One socket record of a SOCK_DIAG_BY_FAMILY reply.
struct DiagSocket {
  // The braced initializers below fill these fields by position, in this order, so adding or
  // moving a field changes every one of them.
  std::uint8_t family = AF_INET;
  std::uint8_t state = TCP_ESTABLISHED;
  Ipv6Bytes src{};
  std::uint16_t sport = 0;
  Ipv6Bytes dst{};
  std::uint16_t dport = 0;
  std::uint64_t cookie = 0;
  std::uint32_t inode = 0;
  std::optional<std::uint8_t> v6only;  // the INET_DIAG_SKV6ONLY attribute, when sent
  std::uint32_t uid = 0;
  std::uint32_t interfaceIndex = 0;  // idiag_if: the device the socket is bound to
  std::optional<Bytes> tcpInfo;      // the INET_DIAG_INFO attribute's payload, when sent
};

Ipv6Bytes V4(const std::string& dotted) {
  const Ipv4Bytes v4 = fakes::Addr(dotted);
  return Ipv6Bytes{v4[0], v4[1], v4[2], v4[3]};
}

// Builds the IPv4-mapped form ::ffff:a.b.c.d; the MappedIpv6RowIsIpv4 case expects the collector
// to report such an AF_INET6 row as a plain IPv4 entry.
Ipv6Bytes Mapped(const std::string& dotted) {
  const Ipv4Bytes v4 = fakes::Addr(dotted);
  return Ipv6Bytes{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, v4[0], v4[1], v4[2], v4[3]};
}

// The all-zero address "::" used by the any-address listeners, and "::1".
const Ipv6Bytes kIpv6Any{};
const Ipv6Bytes kIpv6Loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};

// Copies the object's bytes as they sit in memory, in host byte order; netlink headers are
// host-endian, so only the port fields need htons in SocketPayload.
template <typename T>
void AppendRaw(Bytes& to, const T& value) {
  const auto* bytes = reinterpret_cast<const std::byte*>(&value);
  to.insert(to.end(), bytes, bytes + sizeof value);
}

// nlmsg_len counts the 16-byte header plus the unpadded payload, and the message is then padded to
// a multiple of 4: a 5-byte payload gives nlmsg_len 21 and 24 bytes in all.
Bytes Message(std::uint16_t type, const Bytes& payload) {
  nlmsghdr header{};
  header.nlmsg_len = static_cast<std::uint32_t>(NLMSG_HDRLEN + payload.size());
  header.nlmsg_type = type;
  header.nlmsg_flags = NLM_F_MULTI;
  header.nlmsg_seq = 1;
  Bytes message;
  AppendRaw(message, header);
  message.insert(message.end(), payload.begin(), payload.end());
  message.resize(NLMSG_ALIGN(message.size()));
  return message;
}

// A one-byte attribute: nla_len is 4 + 1 = 5 and the bytes are padded to 8, so the next attribute
// starts aligned.
Bytes Attribute(std::uint16_t type, std::uint8_t value) {
  const nlattr attr{static_cast<std::uint16_t>(NLA_HDRLEN + 1), type};
  Bytes bytes;
  AppendRaw(bytes, attr);
  bytes.push_back(static_cast<std::byte>(value));
  bytes.resize(NLA_ALIGN(bytes.size()));
  return bytes;
}

// nla_len excludes the padding: a 136-byte payload gives nla_len 140 with no padding, and an empty
// payload gives a bare 4-byte header.
Bytes AttributeOf(std::uint16_t type, const Bytes& payload) {
  const nlattr attr{static_cast<std::uint16_t>(NLA_HDRLEN + payload.size()), type};
  Bytes bytes;
  AppendRaw(bytes, attr);
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  bytes.resize(NLA_ALIGN(bytes.size()));
  return bytes;
}

// A tcp_info of `size` bytes, the byte counters at their offsets where the size holds them.
Bytes TcpInfo(std::size_t size, std::uint64_t acked, std::uint64_t received) {
  // Every byte not holding a counter is 0x5a, so a parser that reads counters from the wrong place
  // or from too short a buffer sees nonzero data. A counter is written only when all 8 of its
  // bytes fit; otherwise its slot stays filler.
  Bytes info(size, std::byte{0x5a});
  if (size >= kTcpInfoBytesAckedOffset + 8)
    std::memcpy(info.data() + kTcpInfoBytesAckedOffset, &acked, 8);
  if (size >= kTcpInfoBytesReceivedOffset + 8)
    std::memcpy(info.data() + kTcpInfoBytesReceivedOffset, &received, 8);
  return info;
}

// Builds the expected entry: the tcp_info acked counter written by TcpInfo is what the collector
// reports as sent.
SocketEntry Counting(SocketEntry entry, std::uint64_t sent, std::uint64_t received) {
  entry.bytes = TcpByteCounts{sent, received};
  return entry;
}

// Ports go to network order, while the address arrays are copied unchanged because they already
// hold network-order bytes. The cookie is split with its low 32 bits in word 0, so kNoCookie sets
// both words to all ones.
Bytes SocketPayload(const DiagSocket& socket) {
  inet_diag_msg msg{};
  msg.idiag_family = socket.family;
  msg.idiag_state = socket.state;
  msg.id.idiag_sport = htons(socket.sport);
  msg.id.idiag_dport = htons(socket.dport);
  std::memcpy(msg.id.idiag_src, socket.src.data(), socket.src.size());
  std::memcpy(msg.id.idiag_dst, socket.dst.data(), socket.dst.size());
  msg.id.idiag_cookie[0] = static_cast<std::uint32_t>(socket.cookie);
  msg.id.idiag_cookie[1] = static_cast<std::uint32_t>(socket.cookie >> 32);
  msg.idiag_inode = socket.inode;
  msg.idiag_uid = socket.uid;
  msg.id.idiag_if = socket.interfaceIndex;
  Bytes payload;
  AppendRaw(payload, msg);
  // A zero shutdown attribute always comes first, so the v6only and info attributes are never
  // first and the collector has to step over another attribute to reach them.
  const Bytes shutdown = Attribute(INET_DIAG_SHUTDOWN, 0);
  payload.insert(payload.end(), shutdown.begin(), shutdown.end());
  if (socket.v6only) {
    const Bytes v6only = Attribute(INET_DIAG_SKV6ONLY, *socket.v6only);
    payload.insert(payload.end(), v6only.begin(), v6only.end());
  }
  if (socket.tcpInfo) {
    const Bytes info = AttributeOf(INET_DIAG_INFO, *socket.tcpInfo);
    payload.insert(payload.end(), info.begin(), info.end());
  }
  return payload;
}

Bytes SocketMessage(const DiagSocket& socket) {
  return Message(SOCK_DIAG_BY_FAMILY, SocketPayload(socket));
}

// A message whose payload is a single int, as NLMSG_DONE carries its error code.
Bytes IntMessage(std::uint16_t type, int value) {
  Bytes payload;
  AppendRaw(payload, value);
  return Message(type, payload);
}

// A nonzero negative errno makes the dump fail, per the DoneCarryingErrorFailsDump case.
Bytes Done(int error = 0) {
  return IntMessage(NLMSG_DONE, error);
}
// The rest of nlmsgerr, the echoed request header, stays zero; only the error value matters to
// these cases.
Bytes Error(int error) {
  nlmsgerr body{};
  body.error = error;
  Bytes payload;
  AppendRaw(payload, body);
  return Message(NLMSG_ERROR, payload);
}

// A header that claims `length` bytes, followed by `actual` bytes of payload.
Bytes HeaderClaiming(std::uint32_t length, std::size_t actual) {
  // nlmsg_len is set apart from the bytes that follow: 500 claims past a datagram that holds 16 +
  // 100, and 8 claims less than the 16-byte header itself.
  nlmsghdr header{};
  header.nlmsg_len = length;
  header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  Bytes bytes;
  AppendRaw(bytes, header);
  bytes.resize(bytes.size() + actual);
  return bytes;
}

// Everything joined becomes one datagram; each element of a case's datagram list is a separate
// Feed.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

const DiagSocket kWebClient{
    AF_INET, TCP_ESTABLISHED, V4("127.0.0.1"), 80, V4("10.1.2.3"), 8080, 1, 42, std::nullopt, 0,
    0,       std::nullopt};
const SocketEntry kWebClientEntry = Entry(TCP_ESTABLISHED, "127.0.0.1", 80, "10.1.2.3", 8080, 42);

SocketEntry OwnedBy(SocketEntry entry, std::uint32_t uid) {
  entry.uid = uid;
  return entry;
}

DiagSocket WithCookie(DiagSocket socket, std::uint64_t cookie, std::uint8_t state) {
  socket.cookie = cookie;
  socket.state = state;
  return socket;
}

// Feeds each datagram, copied to a buffer of its exact size, until the dump ends.
DiagDumpStatus FeedAll(DiagReplyCollector& collector, const std::vector<Bytes>& datagrams) {
  // Starts at kMore, so an empty list of datagrams gives kMore; datagrams after a kDone or kFailed
  // are never fed.
  DiagDumpStatus status = DiagDumpStatus::kMore;
  for (const Bytes& datagram : datagrams) {
    // The copy is a fresh buffer sized to the datagram, so a read past its end falls outside the
    // allocation, where a sanitizer can catch it.
    const Bytes exact(datagram);
    status = collector.Feed(exact);
    if (status != DiagDumpStatus::kMore) {
      break;
    }
  }
  return status;
}

// name becomes the test's name; status is the final FeedAll result; entries are expected in
// exactly this order.
struct ReplyCase {
  std::string name;
  std::vector<Bytes> datagrams;
  DiagDumpStatus status;
  std::vector<SocketEntry> entries;
};

// Lets gtest print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const ReplyCase& test, std::ostream* out) {
  *out << test.name;
}

std::vector<ReplyCase> ReplyCases() {
  const DiagSocket mapped{AF_INET6,
                          TCP_ESTABLISHED,
                          Mapped("192.168.1.5"),
                          443,
                          Mapped("10.0.0.9"),
                          60000,
                          2,
                          43,
                          std::nullopt,
                          0,
                          0,
                          std::nullopt};
  const DiagSocket pureV6{
      AF_INET6, TCP_ESTABLISHED, kIpv6Loopback, 22, kIpv6Loopback, 50000, 3, 44, std::nullopt, 0,
      0,        std::nullopt};
  // [::]:8443 listening with no v6only attribute; the collector reports it as IPv6 only, and the
  // two copies below differ only in that attribute.
  DiagSocket anyListener{AF_INET6, TCP_LISTEN, kIpv6Any,     8443, kIpv6Any, 0,
                         4,        45,         std::nullopt, 0,    0,        std::nullopt};
  DiagSocket dualStack = anyListener;
  dualStack.v6only = 0;
  DiagSocket v6only = anyListener;
  v6only.v6only = 1;
  DiagSocket linkLocal{AF_INET6,
                       TCP_ESTABLISHED,
                       fakes::Addr6("fe80::1"),
                       22,
                       fakes::Addr6("fe80::2"),
                       50000,
                       5,
                       46,
                       std::nullopt,
                       0,
                       0,
                       std::nullopt};
  // The expected link-local entry carries this index as the scope of its ends.
  linkLocal.interfaceIndex = 3;
  DiagSocket boundGlobal = pureV6;
  boundGlobal.interfaceIndex = 3;  // a scope belongs to link-local addresses only
  DiagSocket unixSocket = kWebClient;
  // Only the family changes, and the expected result is no entry at all.
  unixSocket.family = AF_UNIX;

  DiagSocket owned = kWebClient;
  // One below the largest 32-bit value, checking that the uid comes through whole and unsigned.
  owned.uid = 4294967294u;

  // anyListener sends no v6only attribute, so the only one here is this header claiming 200 bytes
  // with none after it. The expected single IPv6 entry shows the collector does not take it as a
  // dual-stack flag.
  Bytes badAttribute = SocketPayload(anyListener);
  const nlattr oversized{200, INET_DIAG_SKV6ONLY};
  AppendRaw(badAttribute, oversized);

  // tcp_info as kernels before 4.1 send it (104 bytes, no byte counters), exactly up to the
  // counters, and as a later kernel sends it with more fields after them.
  DiagSocket oldKernel = kWebClient;
  // 104 bytes end before either counter, so both slots stay filler and no counts are expected.
  oldKernel.tcpInfo = TcpInfo(104, 0, 0);
  DiagSocket justLongEnough = kWebClient;
  justLongEnough.tcpInfo = TcpInfo(136, 1000, 2000);
  DiagSocket newKernel = kWebClient;
  // 5 << 33 is 42949672960, beyond 32 bits, so the acked counter must be read as a full 64-bit
  // value.
  newKernel.tcpInfo = TcpInfo(280, std::uint64_t{5} << 33, 77);
  DiagSocket oneByteShort = kWebClient;
  // One byte short of the 136 that justLongEnough treats as the end of the counters, so a counter
  // is cut and no counts are expected.
  oneByteShort.tcpInfo = TcpInfo(135, 1000, 2000);
  DiagSocket udpInfo = kWebClient;  // UDP sockets answer with an empty attribute
  udpInfo.tcpInfo = Bytes{};
  DiagSocket dualStackCounted = dualStack;
  // The counts 3 and 4 are expected on both the IPv4 and the IPv6 entry made from this one record.
  dualStackCounted.tcpInfo = TcpInfo(232, 3, 4);
  // An INET_DIAG_INFO header claiming more than the message holds.
  Bytes truncatedInfo = SocketPayload(kWebClient);
  // nla_len claims 4 + 232 bytes, but only 128 follow and Message ends the netlink message there,
  // so the attribute runs past its message.
  const nlattr cutInfo{static_cast<std::uint16_t>(NLA_HDRLEN + 232), INET_DIAG_INFO};
  AppendRaw(truncatedInfo, cutInfo);
  const Bytes partOfInfo = TcpInfo(128, 1000, 2000);
  truncatedInfo.insert(truncatedInfo.end(), partOfInfo.begin(), partOfInfo.end());

  // Other rules these cases pin: a length beyond the datagram drops the rest of that datagram but
  // the next one is still read; a length below the header stops the datagram and leaves the status
  // kMore; fewer than 16 trailing bytes are ignored; a repeated cookie keeps only the first row
  // and its first state; NLMSG_ERROR fails the dump and NLMSG_DONE ends it, so messages after
  // either are ignored; and a TCPDIAG_GETSOCK record is read like SOCK_DIAG_BY_FAMILY.
  return {
      {"Ipv4Row",
       {Join({SocketMessage(kWebClient), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"MappedIpv6RowIsIpv4",
       {Join({SocketMessage(mapped), Done()})},
       DiagDumpStatus::kDone,
       {Entry(TCP_ESTABLISHED, "192.168.1.5", 443, "10.0.0.9", 60000, 43)}},
      {"PureIpv6RowIsIpv6",
       {Join({SocketMessage(pureV6), SocketMessage(kWebClient), Done()})},
       DiagDumpStatus::kDone,
       {Entry6(TCP_ESTABLISHED, "::1", 22, "::1", 50000, 44), kWebClientEntry}},
      {"DualStackListenerIsBothFamilies",
       {Join({SocketMessage(dualStack), Done()})},
       DiagDumpStatus::kDone,
       {Entry(TCP_LISTEN, "0.0.0.0", 8443, "0.0.0.0", 0, 45),
        Entry6(TCP_LISTEN, "::", 8443, "::", 0, 45)}},
      {"V6OnlyListenerIsIpv6Only",
       {Join({SocketMessage(v6only), Done()})},
       DiagDumpStatus::kDone,
       {Entry6(TCP_LISTEN, "::", 8443, "::", 0, 45)}},
      {"AnyAddressWithoutV6OnlyAttributeIsIpv6Only",
       {Join({SocketMessage(anyListener), Done()})},
       DiagDumpStatus::kDone,
       {Entry6(TCP_LISTEN, "::", 8443, "::", 0, 45)}},
      {"OversizedAttributeSkipsDualStackCheck",
       {Join({Message(SOCK_DIAG_BY_FAMILY, badAttribute), Done()})},
       DiagDumpStatus::kDone,
       {Entry6(TCP_LISTEN, "::", 8443, "::", 0, 45)}},
      {"LinkLocalEndsTakeTheBoundInterface",
       {Join({SocketMessage(linkLocal), SocketMessage(boundGlobal), Done()})},
       DiagDumpStatus::kDone,
       {Entry6(TCP_ESTABLISHED, "fe80::1", 22, "fe80::2", 50000, 46, 3),
        Entry6(TCP_ESTABLISHED, "::1", 22, "::1", 50000, 44)}},
      {"OtherFamilySkipped",
       {Join({SocketMessage(unixSocket), Done()})},
       DiagDumpStatus::kDone,
       {}},
      {"DuplicateCookieKeptOnceWhereFirstSeen",
       {Join({SocketMessage(kWebClient),
              SocketMessage(WithCookie(mapped, kWebClient.cookie, TCP_CLOSE_WAIT))}),
        Join({SocketMessage(WithCookie(kWebClient, 1, TCP_FIN_WAIT1)), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"RowsWithoutCookieAllKept",
       {Join({SocketMessage(WithCookie(kWebClient, kNoCookie, TCP_ESTABLISHED)),
              SocketMessage(WithCookie(kWebClient, kNoCookie, TCP_ESTABLISHED)), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry, kWebClientEntry}},
      {"MessageShorterThanSocketRecordSkipped",
       {Join({Message(SOCK_DIAG_BY_FAMILY, Bytes(40)), SocketMessage(kWebClient), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"LengthBeyondDatagramEndsIt",
       {Join({SocketMessage(kWebClient), HeaderClaiming(500, 100)}),
        Join({SocketMessage(mapped), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry, Entry(TCP_ESTABLISHED, "192.168.1.5", 443, "10.0.0.9", 60000, 43)}},
      {"LengthBelowHeaderEndsDatagram",
       {Join({SocketMessage(kWebClient), HeaderClaiming(8, 100), SocketMessage(mapped)})},
       DiagDumpStatus::kMore,
       {kWebClientEntry}},
      {"TrailingHeaderFragmentIgnored",
       {Join({SocketMessage(kWebClient), Bytes(10, std::byte{0x7f})})},
       DiagDumpStatus::kMore,
       {kWebClientEntry}},
      {"EmptyDatagramContinues", {Bytes{}}, DiagDumpStatus::kMore, {}},
      {"OtherMessageTypesSkipped",
       {Join({IntMessage(NLMSG_NOOP, 0), SocketMessage(kWebClient), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"ErrorFailsDump",
       {Join({SocketMessage(kWebClient), Error(-EPERM), SocketMessage(mapped)})},
       DiagDumpStatus::kFailed,
       {kWebClientEntry}},
      {"DoneEndsDump",
       {Join({SocketMessage(kWebClient), Done(), SocketMessage(mapped)})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"TcpInfoWithoutByteCountersGivesNone",
       {Join({SocketMessage(oldKernel), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"TcpInfoEndingAfterTheCountersGivesThem",
       {Join({SocketMessage(justLongEnough), Done()})},
       DiagDumpStatus::kDone,
       {Counting(kWebClientEntry, 1000, 2000)}},
      {"LongerTcpInfoGivesTheCounters",
       {Join({SocketMessage(newKernel), Done()})},
       DiagDumpStatus::kDone,
       {Counting(kWebClientEntry, std::uint64_t{5} << 33, 77)}},
      {"TcpInfoEndingInsideACounterGivesNone",
       {Join({SocketMessage(oneByteShort), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"EmptyInfoAttributeGivesNone",
       {Join({SocketMessage(udpInfo), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"BothEndpointsOfADualStackSocketCount",
       {Join({SocketMessage(dualStackCounted), Done()})},
       DiagDumpStatus::kDone,
       {Counting(Entry(TCP_LISTEN, "0.0.0.0", 8443, "0.0.0.0", 0, 45), 3, 4),
        Counting(Entry6(TCP_LISTEN, "::", 8443, "::", 0, 45), 3, 4)}},
      {"TruncatedInfoAttributeGivesNone",
       {Join({Message(SOCK_DIAG_BY_FAMILY, truncatedInfo), Done()})},
       DiagDumpStatus::kDone,
       {kWebClientEntry}},
      {"DoneCarryingErrorFailsDump", {Join({Done(-ENOBUFS)})}, DiagDumpStatus::kFailed, {}},
      {"UidIsTheOwningAccount",
       {Join({SocketMessage(owned), Done()})},
       DiagDumpStatus::kDone,
       {OwnedBy(kWebClientEntry, 4294967294u)}},
      {"RecordOfTheBothFamiliesRequestIsRead",
       {Join({Message(TCPDIAG_GETSOCK, SocketPayload(mapped)), Done()})},
       DiagDumpStatus::kDone,
       {Entry(TCP_ESTABLISHED, "192.168.1.5", 443, "10.0.0.9", 60000, 43)}},
  };
}

class DiagReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(DiagReplyTest, CollectsSocketEndpoints) {
  // Each case gets a fresh collector, so no entries or cookies carry over between cases.
  DiagReplyCollector collector;
  EXPECT_EQ(FeedAll(collector, GetParam().datagrams), GetParam().status);
  EXPECT_EQ(collector.entries(), GetParam().entries);
}

// One walk over both families lists them mixed; taken apart, AF_INET comes first, as when each
// family is dumped after the other.
TEST(DiagReplyCollectorTest, Ipv4FirstKeepsTheOrderWithinEachFamily) {
  DiagSocket mapped{AF_INET6,
                    TCP_ESTABLISHED,
                    Mapped("192.168.1.5"),
                    443,
                    Mapped("10.0.0.9"),
                    60000,
                    10,
                    43,
                    std::nullopt,
                    0,
                    0,
                    std::nullopt};
  // The ninth field is the v6only attribute, set to 0, so this listener is dual-stack and yields
  // two entries.
  DiagSocket dualStack{AF_INET6, TCP_LISTEN, kIpv6Any, 8443, kIpv6Any, 0,
                       11,       45,         0,        0,    0,        std::nullopt};
  // Cookies 10, 1, 11 and 12 all differ, so no row is dropped as a duplicate.
  DiagSocket second = WithCookie(kWebClient, 12, TCP_SYN_SENT);
  second.inode = 46;
  DiagReplyCollector collector;
  EXPECT_EQ(FeedAll(collector, {Join({Message(TCPDIAG_GETSOCK, SocketPayload(mapped)),
                                      Message(TCPDIAG_GETSOCK, SocketPayload(kWebClient))}),
                                Join({Message(TCPDIAG_GETSOCK, SocketPayload(dualStack)),
                                      Message(TCPDIAG_GETSOCK, SocketPayload(second)), Done()})}),
            DiagDumpStatus::kDone);
  // The expected order puts the AF_INET records (kWebClient, then second) before the AF_INET6
  // ones, keeping arrival order within each family; the mapped row and the dual-stack IPv4 entry
  // still come after, because their records are AF_INET6.
  EXPECT_EQ(collector.TakeEntriesIpv4First(),
            (std::vector<SocketEntry>{
                kWebClientEntry, Entry(TCP_SYN_SENT, "127.0.0.1", 80, "10.1.2.3", 8080, 46),
                Entry(TCP_ESTABLISHED, "192.168.1.5", 443, "10.0.0.9", 60000, 43),
                Entry(TCP_LISTEN, "0.0.0.0", 8443, "0.0.0.0", 0, 45),
                Entry6(TCP_LISTEN, "::", 8443, "::", 0, 45)}));
  // Taking the entries leaves the collector empty.
  EXPECT_TRUE(collector.entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Messages, DiagReplyTest, ::testing::ValuesIn(ReplyCases()),
                         [](const auto& instance) { return instance.param.name; });

// Dumps recorded on a machine with these sockets open: 127.0.0.1:40004 bound only;
// [::]:40001 dual-stack and [::]:40002 IPv6-only listeners; a 127.0.0.1:40003 listener;
// connections 40020 -> 40001 (accepted on the IPv6 listener) and 40021 -> 40003; earlier
// connections in time-wait; UDP 127.0.0.1:40007, 40008 connected to it, dual-stack [::]:40005
// and [::1]:40006.
struct RecordedCase {
  // A hex dump under the test data directory, read with ReadHexDatagrams.
  std::string file;
  std::vector<SocketEntry> entries;
};

void PrintTo(const RecordedCase& test, std::ostream* out) {
  *out << test.file;
}

std::vector<RecordedCase> RecordedCases() {
  // UDP rows use the TCP state numbers, TCP_CLOSE when unconnected and TCP_ESTABLISHED when
  // connected. Time-wait rows have inode 0, and the dual-stack listener on 40001 yields two
  // entries with the same inode.
  return {
      {"sock_diag_tcp4.hex",
       {Entry(TCP_LISTEN, "0.0.0.0", 2024, "0.0.0.0", 0, 1286),
        Entry(TCP_LISTEN, "127.0.0.1", 40003, "0.0.0.0", 0, 17319),
        Entry(TCP_CLOSE, "127.0.0.1", 40004, "0.0.0.0", 0, 17316),
        Entry(TCP_TIME_WAIT, "127.0.0.1", 37620, "127.0.0.1", 46821, 0),
        Entry(TCP_TIME_WAIT, "127.0.0.1", 40010, "127.0.0.1", 40001, 0),
        Entry(TCP_ESTABLISHED, "127.0.0.1", 40020, "127.0.0.1", 40001, 17320),
        Entry(TCP_TIME_WAIT, "127.0.0.1", 40011, "127.0.0.1", 40003, 0),
        Entry(TCP_ESTABLISHED, "127.0.0.1", 40021, "127.0.0.1", 40003, 17322),
        Entry(TCP_ESTABLISHED, "127.0.0.1", 40003, "127.0.0.1", 40021, 17323)}},
      {"sock_diag_tcp6.hex",
       {Entry6(TCP_LISTEN, "::", 40002, "::", 0, 17318),
        Entry(TCP_LISTEN, "0.0.0.0", 40001, "0.0.0.0", 0, 17317),
        Entry6(TCP_LISTEN, "::", 40001, "::", 0, 17317),
        Entry(TCP_ESTABLISHED, "127.0.0.1", 40001, "127.0.0.1", 40020, 17321)}},
      {"sock_diag_udp4.hex",
       {Entry(TCP_CLOSE, "127.0.0.1", 40007, "0.0.0.0", 0, 17326),
        Entry(TCP_ESTABLISHED, "127.0.0.1", 40008, "127.0.0.1", 40007, 17327)}},
      {"sock_diag_udp6.hex",
       {Entry(TCP_CLOSE, "0.0.0.0", 40005, "0.0.0.0", 0, 17324),
        Entry6(TCP_CLOSE, "::", 40005, "::", 0, 17324),
        Entry6(TCP_CLOSE, "::1", 40006, "::", 0, 17325)}},
  };
}

class RecordedDumpTest : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(RecordedDumpTest, GivesTheSocketEndpoints) {
  const auto datagrams = test_support::ReadHexDatagrams(test_support::DataFile(GetParam().file));
  // The later index into the first datagram needs at least one.
  ASSERT_FALSE(datagrams.empty());
  DiagReplyCollector collector;
  EXPECT_EQ(FeedAll(collector, datagrams), DiagDumpStatus::kDone);
  EXPECT_EQ(collector.entries(), GetParam().entries);
}

// Cut anywhere, a datagram gives the sockets of its whole messages and nothing read past
// its end (the sanitizers watch the exact-size copies).
TEST_P(RecordedDumpTest, EveryCutOfTheFirstDatagramGivesAPrefixOfItsSockets) {
  const auto datagrams = test_support::ReadHexDatagrams(test_support::DataFile(GetParam().file));
  ASSERT_FALSE(datagrams.empty());
  DiagReplyCollector whole;
  whole.Feed(datagrams[0]);
  // Every length from 0 up to the whole datagram, and each must still give kMore, so the test
  // requires that no recorded first datagram ends the dump.
  for (std::size_t length = 0; length <= datagrams[0].size(); ++length) {
    DiagReplyCollector collector;
    const Bytes cut(datagrams[0].begin(), datagrams[0].begin() + length);
    EXPECT_EQ(collector.Feed(cut), DiagDumpStatus::kMore);
    // Checked first so that std::equal below never walks past the end of the whole parse.
    ASSERT_LE(collector.entries().size(), whole.entries().size()) << "cut at " << length;
    EXPECT_TRUE(
        std::equal(collector.entries().begin(), collector.entries().end(), whole.entries().begin()))
        << "cut at " << length;
  }
}

// Where each netlink message of a well-formed datagram begins.
std::vector<std::size_t> MessageStarts(const Bytes& datagram) {
  std::vector<std::size_t> starts;
  // The loop stops once fewer than 16 bytes remain. Lengths are not checked against the end, as
  // the datagram is taken to be well formed: a 16-byte header plus 72 bytes of payload sets the
  // next start at 88.
  for (std::size_t offset = 0; offset + NLMSG_HDRLEN <= datagram.size();) {
    nlmsghdr header;
    std::memcpy(&header, datagram.data() + offset, sizeof header);
    if (header.nlmsg_len < NLMSG_HDRLEN)
      break;
    starts.push_back(offset);
    offset += NLMSG_ALIGN(header.nlmsg_len);
  }
  return starts;
}

// A corrupted byte spoils its own message and what follows, never the sockets of the messages
// before it, and nothing is read past the end (the sanitizers watch the exact-size copies).
TEST_P(RecordedDumpTest, NoCorruptedByteMakesTheParserReadPastTheEnd) {
  const auto datagrams = test_support::ReadHexDatagrams(test_support::DataFile(GetParam().file));
  ASSERT_FALSE(datagrams.empty());
  const std::vector<std::size_t> starts = MessageStarts(datagrams[0]);
  ASSERT_FALSE(starts.empty());
  for (std::size_t at = 0; at < datagrams[0].size(); ++at) {
    // upper_bound finds the first start beyond the byte and prev steps back to the message holding
    // it; starts is non-empty and its first start is 0, so prev stays in range.
    const std::size_t messageStart = *std::prev(std::upper_bound(starts.begin(), starts.end(), at));
    DiagReplyCollector before;
    // The sockets of the messages wholly before the corrupted one, which must survive the
    // corruption.
    before.Feed(Bytes(datagrams[0].begin(), datagrams[0].begin() + messageStart));
    // Zero, all ones and a lone high bit push length, type and family fields toward different
    // cases.
    for (std::byte garbage : {std::byte{0x00}, std::byte{0xff}, std::byte{0x81}}) {
      Bytes corrupt = datagrams[0];
      corrupt[at] = garbage;
      DiagReplyCollector collector;
      collector.Feed(corrupt);
      // Corruption may add or drop sockets after those messages but never lose or change them.
      ASSERT_GE(collector.entries().size(), before.entries().size()) << "byte " << at;
      EXPECT_TRUE(
          std::equal(before.entries().begin(), before.entries().end(), collector.entries().begin()))
          << "byte " << at;
    }
  }
}

TEST(DumpSocketsTest, SocketOfThisProcessHasItsAccount) {
  test_support::LoopbackListener listener;
  const std::uint16_t port = listener.port();
  ASSERT_NE(port, 0);
  const std::optional<std::vector<SocketEntry>> dumped = DumpSockets(AF_INET, IPPROTO_TCP);
  // Only the dump needs the socket open; closing it here frees the port whatever the checks do.
  listener.Close();
  if (!dumped) {
    GTEST_SKIP() << "no sock_diag dumps on this system";
  }
  std::vector<std::uint32_t> uids;
  // Exactly one matching listener is expected, and it must belong to the effective uid.
  for (const SocketEntry& entry : *dumped) {
    // Other programs may listen on the same port at another loopback address.
    if (entry.linuxState == TCP_LISTEN && entry.localPort == port &&
        entry.localAddr == Ipv4Bytes{127, 0, 0, 1}) {
      uids.push_back(entry.uid);
    }
  }
  EXPECT_EQ(uids, std::vector<std::uint32_t>{::geteuid()});
}

// The connection's entry of a dump: the end at `local` talking to `remote` on 127.0.0.1.
const SocketEntry* FindConnection(const std::vector<SocketEntry>& entries, std::uint16_t local,
                                  std::uint16_t remote) {
  // The pointer is into `entries`, so it stays valid only while that vector lives. A remote port
  // of 0 matches a listener.
  for (const SocketEntry& entry : entries)
    if (!entry.ipv6 && entry.localPort == local && entry.remotePort == remote &&
        entry.localAddr == Ipv4Bytes{127, 0, 0, 1})
      return &entry;
  return nullptr;
}

// A failing getsockname is not checked; the zeroed address then gives port 0.
std::uint16_t LocalPortOf(int fd) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  return ntohs(address.sin_port);
}

// N bytes go from a client to a server over 127.0.0.1; the dump with tcp_info shows at least N
// sent at the client and received at the server.
TEST(DumpSocketsTest, TcpInfoCountsTheBytesOfALoopbackConnection) {
  constexpr std::size_t kSent = 300000;
  test_support::LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  const UniqueFd client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(listener.port());
  ASSERT_EQ(::connect(client.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const UniqueFd server(::accept(listener.fd(), nullptr, nullptr));
  ASSERT_GE(server.get(), 0);
  const std::vector<char> data(kSent, 'x');
  std::vector<char> into(kSent);
  std::size_t sent = 0;
  std::size_t received = 0;
  // Non-blocking send and recv take turns, so neither end blocks with its buffers full; a failed
  // or empty call adds 0 and the loop tries again.
  while (received < kSent) {
    if (sent < kSent) {
      const ssize_t n = ::send(client.get(), data.data() + sent, kSent - sent, MSG_DONTWAIT);
      sent += n > 0 ? static_cast<std::size_t>(n) : 0;
    }
    const ssize_t n = ::recv(server.get(), into.data() + received, kSent - received, MSG_DONTWAIT);
    received += n > 0 ? static_cast<std::size_t>(n) : 0;
  }
  const std::uint16_t clientPort = LocalPortOf(client.get());
  // The last acknowledgement may still be on its way to the client: a few dumps wait for it.
  for (int attempt = 0; attempt < 200; ++attempt) {
    const auto dumped = DumpSockets(AF_INET, IPPROTO_TCP, DiagExtras::kTcpInfo);
    if (!dumped)
      GTEST_SKIP() << "no sock_diag dumps on this system";
    const SocketEntry* atClient = FindConnection(*dumped, clientPort, listener.port());
    const SocketEntry* atServer = FindConnection(*dumped, listener.port(), clientPort);
    ASSERT_NE(atClient, nullptr);
    ASSERT_NE(atServer, nullptr);
    // Without counters at the client, the kernel's tcp_info is taken to lack them and the test is
    // skipped.
    if (!atClient->bytes)
      GTEST_SKIP() << "this kernel's tcp_info has no byte counters";
    ASSERT_TRUE(atServer->bytes);
    EXPECT_GE(atServer->bytes->received, kSent);
    // sent comes from the acked counter, so it reaches kSent only after every byte is
    // acknowledged.
    if (atClient->bytes->sent >= kSent)
      return;
    ::usleep(10000);
  }
  ADD_FAILURE() << "the client's sent count never reached " << kSent;
}

TEST(DumpSocketsTest, WithoutTcpInfoNoCounts) {
  test_support::LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  // No DiagExtras are asked for, so no tcp_info comes back and no entry should carry counts.
  const auto dumped = DumpSockets(AF_INET, IPPROTO_TCP);
  if (!dumped)
    GTEST_SKIP() << "no sock_diag dumps on this system";
  const SocketEntry* entry = FindConnection(*dumped, listener.port(), 0);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->bytes);
}

INSTANTIATE_TEST_SUITE_P(Recorded, RecordedDumpTest, ::testing::ValuesIn(RecordedCases()),
                         [](const auto& instance) {
                           std::string name = instance.param.file;
                           // Drops the 10-character "sock_diag_" prefix and the 4-character ".hex"
                           // suffix: 18 characters give substr(10, 4), "tcp4".
                           return name.substr(10, name.size() - 14);  // "sock_diag_tcp4.hex"
                         });

}  // namespace
}  // namespace halvane
