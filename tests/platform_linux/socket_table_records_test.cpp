/*
 * Builds socket_table_record values as the BPF programs write them, packs them into a byte buffer,
 * and checks what DecodeSocketTableRecords, ordered by Ipv4SocketsFirst, makes of them. Record,
 * Counted and BoundTo shape the input, while Entry, Entry6, Owned and WithBytes build the expected
 * SocketEntry values. The cases fix when an IPv6 record also yields an IPv4 endpoint, when a scope
 * is kept, when byte counts appear, and that trailing bytes short of a whole record are dropped.
 */
#include "platform/linux/socket_table_records.h"

#include <gtest/gtest.h>
#include <linux/types.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/bpf/socket_table_record.h"
#include "platform_linux/socket_test_support.h"

namespace halvane {
namespace {

using test_support::Entry;
using test_support::Entry6;

// These are Linux's AF_INET and AF_INET6 values and TCP state numbers, held as the byte the record
// stores; kClose is also how the cases give an unconnected UDP socket.
constexpr std::uint8_t kInet = 2;
constexpr std::uint8_t kInet6 = 10;
constexpr std::uint8_t kEstablished = 1;
constexpr std::uint8_t kTimeWait = 6;
constexpr std::uint8_t kClose = 7;
constexpr std::uint8_t kListen = 10;
// These are flag bits from the record header, combined with | in the cases; the time-wait records
// carry none of them.
constexpr std::uint8_t kFull = SOCKET_TABLE_FULL;
constexpr std::uint8_t kV6Only = SOCKET_TABLE_V6ONLY;
constexpr std::uint8_t kHasBytes = SOCKET_TABLE_HAS_BYTES;

// A record as the programs write it, its addresses given as text of their family.
socket_table_record Record(std::uint8_t family, std::uint8_t state, const std::string& local,
                           std::uint16_t localPort, const std::string& remote,
                           std::uint16_t remotePort, std::uint64_t inode, std::uint8_t flags) {
  // The record is zero-initialized so unused address bytes match; an IPv4 address fills only the
  // first 4 bytes.
  socket_table_record record{};
  record.family = family;
  record.state = state;
  if (family == kInet) {
    std::memcpy(record.local_addr, fakes::Addr(local).data(), 4);
    std::memcpy(record.remote_addr, fakes::Addr(remote).data(), 4);
  } else {
    std::memcpy(record.local_addr, fakes::Addr6(local).data(), 16);
    std::memcpy(record.remote_addr, fakes::Addr6(remote).data(), 16);
  }
  record.local_port = localPort;
  record.remote_port = remotePort;
  record.inode = inode;
  // A record with a file (nonzero inode) gets uid 1000 and one without gets 0; Owned applies the
  // same rule to expected entries.
  record.uid = inode == 0 ? 0 : 1000;
  record.flags = flags;
  return record;
}

std::vector<std::byte> Bytes(const std::vector<socket_table_record>& records) {
  std::vector<std::byte> bytes(records.size() * sizeof(socket_table_record));
  // The memcpy is skipped for an empty list, where data() may be null.
  if (!records.empty())
    std::memcpy(bytes.data(), records.data(), bytes.size());
  return bytes;
}

std::vector<SocketEntry> Decoded(const std::vector<socket_table_record>& records,
                                 bool countTraffic) {
  return Ipv4SocketsFirst(DecodeSocketTableRecords(Bytes(records), countTraffic));
}

SocketEntry Owned(SocketEntry entry) {
  entry.uid = entry.inode == 0 ? 0 : 1000;
  return entry;
}

SocketEntry WithBytes(SocketEntry entry, std::uint64_t sent, std::uint64_t received) {
  entry.bytes = TcpByteCounts{sent, received};
  return entry;
}

struct DecodeCase {
  std::string name;
  std::vector<socket_table_record> records;
  std::vector<SocketEntry> expected;
};

socket_table_record Counted(socket_table_record record, std::uint64_t sent,
                            std::uint64_t received) {
  // bytes_acked becomes the sent count, so Counted(..., 5, 7) decodes to sent 5 and received 7.
  record.flags |= kHasBytes;
  record.bytes_acked = sent;
  record.bytes_received = received;
  return record;
}

socket_table_record BoundTo(socket_table_record record, std::uint32_t interfaceIndex) {
  // bound_if becomes the scope only for link-local addresses: fe80:: keeps 3, while 2001:db8::
  // drops it.
  record.bound_if = interfaceIndex;
  return record;
}

std::vector<DecodeCase> DecodeCases() {
  return {
      {"Empty", {}, {}},
      {"Ipv4Established",
       {Counted(Record(kInet, kEstablished, "127.0.0.1", 40000, "127.0.0.1", 80, 11, kFull), 5, 7)},
       {WithBytes(Owned(Entry(kEstablished, "127.0.0.1", 40000, "127.0.0.1", 80, 11)), 5, 7)}},
      {"TimeWaitHasNoFileOwnerOrCounts",
       {Record(kInet, kTimeWait, "127.0.0.1", 40001, "127.0.0.1", 80, 0, 0)},
       {Entry(kTimeWait, "127.0.0.1", 40001, "127.0.0.1", 80, 0)}},
      {"Ipv4SocketsBeforeIpv6Ones",
       {Record(kInet6, kListen, "::1", 22, "::", 0, 21, kFull | kV6Only),
        Record(kInet, kListen, "127.0.0.1", 23, "0.0.0.0", 0, 22, kFull)},
       {Owned(Entry(kListen, "127.0.0.1", 23, "0.0.0.0", 0, 22)),
        Owned(Entry6(kListen, "::1", 22, "::", 0, 21))}},
      {"DualStackListenerGivesBothEndpoints",
       {Record(kInet6, kListen, "::", 8080, "::", 0, 31, kFull)},
       {Owned(Entry(kListen, "0.0.0.0", 8080, "0.0.0.0", 0, 31)),
        Owned(Entry6(kListen, "::", 8080, "::", 0, 31))}},
      {"Ipv6OnlyListenerGivesOne",
       {Record(kInet6, kListen, "::", 8080, "::", 0, 31, kFull | kV6Only)},
       {Owned(Entry6(kListen, "::", 8080, "::", 0, 31))}},
      {"UnconnectedDualStackUdp",
       {Record(kInet6, kClose, "::", 5353, "::", 0, 41, kFull)},
       {Owned(Entry(kClose, "0.0.0.0", 5353, "0.0.0.0", 0, 41)),
        Owned(Entry6(kClose, "::", 5353, "::", 0, 41))}},
      {"ConnectedOnAnyServesNoIpv4",
       {Record(kInet6, kEstablished, "::", 5000, "::", 0, 42, kFull)},
       {Owned(Entry6(kEstablished, "::", 5000, "::", 0, 42))}},
      {"TimeWaitOnAnyServesNoIpv4",
       {Record(kInet6, kTimeWait, "::", 5001, "::", 0, 0, 0)},
       {Entry6(kTimeWait, "::", 5001, "::", 0, 0)}},
      {"MappedAddressIsAnIpv4Endpoint",
       {Record(kInet6, kEstablished, "::ffff:7f00:1", 5002, "::ffff:7f00:2", 80, 43, kFull)},
       {Owned(Entry(kEstablished, "127.0.0.1", 5002, "127.0.0.2", 80, 43))}},
      {"LinkLocalTakesTheBoundInterface",
       {BoundTo(Record(kInet6, kEstablished, "fe80::1", 5003, "fe80::2", 80, 44, kFull), 3)},
       {Owned(Entry6(kEstablished, "fe80::1", 5003, "fe80::2", 80, 44, 3))}},
      {"GlobalAddressHasNoScope",
       {BoundTo(Record(kInet6, kEstablished, "2001:db8::1", 5004, "2001:db8::2", 80, 45, kFull),
                3)},
       {Owned(Entry6(kEstablished, "2001:db8::1", 5004, "2001:db8::2", 80, 45))}},
      {"OtherFamilySkipped",
       {Record(1, kEstablished, "::", 1, "::", 2, 46, kFull),
        Record(kInet, kClose, "127.0.0.1", 53, "0.0.0.0", 0, 47, kFull)},
       {Owned(Entry(kClose, "127.0.0.1", 53, "0.0.0.0", 0, 47))}},
  };
}

class DecodeSocketTableRecordsTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeSocketTableRecordsTest, GivesTheDumpsEndpointsIpv4SocketsFirst) {
  const DecodeCase& c = GetParam();
  // Ipv4SocketsFirst puts IPv4 entries first, which is why Ipv4SocketsBeforeIpv6Ones expects its
  // second record first.
  EXPECT_EQ(Ipv4SocketsFirst(DecodeSocketTableRecords(Bytes(c.records), true)), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeSocketTableRecordsTest, ::testing::ValuesIn(DecodeCases()),
                         [](const auto& instance) { return instance.param.name; });

// Counts appear only when countTraffic is true and the record carries kHasBytes; missing either
// leaves bytes empty.
TEST(DecodeSocketTableRecords, CountsOnlyWhenAskedAndCarried) {
  const socket_table_record counted =
      Counted(Record(kInet, kEstablished, "127.0.0.1", 1, "127.0.0.1", 2, 3, kFull), 9, 8);
  const socket_table_record uncounted =
      Record(kInet, kEstablished, "127.0.0.1", 1, "127.0.0.1", 2, 3, kFull);
  EXPECT_EQ(Decoded({counted}, true).at(0).bytes, (TcpByteCounts{9, 8}));
  EXPECT_EQ(Decoded({counted}, false).at(0).bytes, std::nullopt);
  EXPECT_EQ(Decoded({uncounted}, true).at(0).bytes, std::nullopt);
}

TEST(DecodeSocketTableRecords, ReadsOnlyWholeRecords) {
  const socket_table_record record =
      Record(kInet, kListen, "127.0.0.1", 80, "0.0.0.0", 0, 5, kFull);
  // The two records are identical and each decodes to one IPv4 entry, so the entry count equals
  // the whole records left.
  std::vector<std::byte> bytes = Bytes({record, record});
  // With record size S, a cut of 1 leaves 2S-1 bytes and one entry, S-1 leaves S+1 bytes and one
  // entry, and S+1 leaves S-1 bytes and none.
  for (const std::size_t cut : {std::size_t{1}, sizeof record - 1, sizeof record + 1}) {
    const std::vector<std::byte> shorter(bytes.begin(), bytes.end() - static_cast<long>(cut));
    EXPECT_EQ(Ipv4SocketsFirst(DecodeSocketTableRecords(shorter, true)).size(),
              shorter.size() / SocketTableRecordSize())
        << "cut " << cut;
  }
}

}  // namespace
}  // namespace halvane
