/*
 * Turns the raw output of the socket-table iterators into SocketEntry lists.
 * DecodeSocketTableRecords cuts the bytes into fixed-size records, copies each one out and
 * dispatches it by family. An IPv4 record becomes one entry with the common fields and its
 * addresses. An IPv6 record goes through EndpointsOfIpv6Socket, which may yield several entries.
 * Ipv4SocketsFirst then joins both lists.
 */
#include "platform/linux/socket_table_records.h"

#include <linux/types.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <iterator>
#include <utility>

#include "platform/linux/bpf/socket_table_record.h"

namespace halvane {
namespace {

// Holds the decoder to the record layout the BPF side writes; any change there that alters the
// size stops the build here.
static_assert(sizeof(socket_table_record) == 72, "the record the BPF programs write");

// Linux TCP state numbers (TCP_CLOSE and TCP_LISTEN) as they appear in the record's state field.
constexpr int kLinuxTcpClose = 7;
constexpr int kLinuxTcpListen = 10;

template <typename Bytes>
Bytes AddressOf(const __u8 (&raw)[16]) {
  Bytes bytes{};
  // Copies only as many leading bytes of the 16-byte field as the address type holds.
  std::memcpy(bytes.data(), raw, bytes.size());
  return bytes;
}

SocketEntry CommonPart(const socket_table_record& record, bool countTraffic) {
  SocketEntry entry;
  entry.linuxState = record.state;
  entry.localPort = record.local_port;
  entry.remotePort = record.remote_port;
  entry.inode = record.inode;
  entry.uid = record.uid;
  if (countTraffic && (record.flags & SOCKET_TABLE_HAS_BYTES) != 0)
    entry.bytes = TcpByteCounts{record.bytes_acked, record.bytes_received};
  return entry;
}

// Whether an AF_INET6 socket bound to :: takes IPv4 traffic too.
bool ServesIpv4OnAny(const socket_table_record& record) {
  const bool full = (record.flags & SOCKET_TABLE_FULL) != 0;
  const bool v6only = (record.flags & SOCKET_TABLE_V6ONLY) != 0;
  // For example, a full listening socket (state 10) that is not IPv6-only serves IPv4; a socket in
  // any other state but 7 never does.
  const bool unconnected = record.state == kLinuxTcpListen || record.state == kLinuxTcpClose;
  return full && unconnected && !v6only;
}

void AddIpv4Socket(const socket_table_record& record, bool countTraffic,
                   std::vector<SocketEntry>& to) {
  SocketEntry& entry = to.emplace_back(CommonPart(record, countTraffic));
  entry.localAddr = AddressOf<Ipv4Bytes>(record.local_addr);
  entry.remoteAddr = AddressOf<Ipv4Bytes>(record.remote_addr);
}

void AddIpv6Socket(const socket_table_record& record, bool countTraffic,
                   std::vector<SocketEntry>& to) {
  const SocketEndpoints endpoints = EndpointsOfIpv6Socket(
      CommonPart(record, countTraffic), AddressOf<Ipv6Bytes>(record.local_addr),
      AddressOf<Ipv6Bytes>(record.remote_addr), ServesIpv4OnAny(record), record.bound_if);
  for (std::size_t i = 0; i < endpoints.count; ++i)
    to.push_back(endpoints.items[i]);
}

socket_table_record RecordAt(std::span<const std::byte> bytes, std::size_t index) {
  socket_table_record record;
  // The record is copied out rather than cast, since the span's bytes carry no alignment guarantee
  // for the record type.
  std::memcpy(&record, bytes.data() + index * sizeof record, sizeof record);
  return record;
}

}  // namespace

std::size_t SocketTableRecordSize() {
  return sizeof(socket_table_record);
}

SocketsByFamily DecodeSocketTableRecords(std::span<const std::byte> bytes, bool countTraffic) {
  // Only whole records are read: with 72-byte records, 150 bytes give 2 records and the last 6
  // bytes are ignored.
  const std::size_t count = bytes.size() / sizeof(socket_table_record);
  SocketsByFamily sockets;
  // Only the IPv4 list is reserved; the IPv6 list grows as needed.
  sockets.ofIpv4Sockets.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const socket_table_record record = RecordAt(bytes, i);
    if (record.family == AF_INET)
      AddIpv4Socket(record, countTraffic, sockets.ofIpv4Sockets);
    else if (record.family == AF_INET6)
      AddIpv6Socket(record, countTraffic, sockets.ofIpv6Sockets);
  }
  return sockets;
}

std::vector<SocketEntry> Ipv4SocketsFirst(SocketsByFamily sockets) {
  // Takes over the IPv4 vector and moves the IPv6 entries onto its end.
  std::vector<SocketEntry> entries = std::move(sockets.ofIpv4Sockets);
  entries.insert(entries.end(), std::make_move_iterator(sockets.ofIpv6Sockets.begin()),
                 std::make_move_iterator(sockets.ofIpv6Sockets.end()));
  return entries;
}

}  // namespace halvane
