/*
 * Decodes the Windows IP Helper table blocks into raw rows. Each block starts with a little-endian
 * 32-bit row count, and RowsPresent caps it at the whole rows the block really holds, so a short
 * block yields fewer rows. Each row is then read at fixed offsets with small byte helpers: 32-bit
 * fields little-endian, ports as two bytes in network order. The IPv6 decoders append to a
 * RawTables, folding rows with an IPv4-mapped local address into its IPv4 vectors.
 */
#include "snapshot/table_decoder.h"

#include <cstdint>

namespace halvane {
namespace {

constexpr std::size_t kFieldSize = 4;
// The TCP row is 7 × 4 = 28 bytes and the UDP row 3 × 4 = 12. The IPv6 rows are 2 × 16 + 6 × 4 =
// 56 bytes for TCP and 16 + 3 × 4 = 28 for UDP.
constexpr std::size_t kTcpRowSize = 7 * kFieldSize;
constexpr std::size_t kUdpRowSize = 3 * kFieldSize;
constexpr std::size_t kIpv6Size = 16;
constexpr std::size_t kTcp6RowSize = 2 * kIpv6Size + 6 * kFieldSize;
constexpr std::size_t kUdp6RowSize = kIpv6Size + 3 * kFieldSize;

std::uint8_t ByteAt(std::span<const std::byte> block, std::size_t offset) {
  // span indexing does no bounds check, so every offset passed here must lie inside a row that
  // RowsPresent counted.
  return static_cast<std::uint8_t>(block[offset]);
}

std::uint32_t LittleEndian32(std::span<const std::byte> block, std::size_t offset) {
  // Bytes 01 02 00 00 read as 0x00000201, that is 513.
  return static_cast<std::uint32_t>(ByteAt(block, offset)) |
         static_cast<std::uint32_t>(ByteAt(block, offset + 1)) << 8 |
         static_cast<std::uint32_t>(ByteAt(block, offset + 2)) << 16 |
         static_cast<std::uint32_t>(ByteAt(block, offset + 3)) << 24;
}

Ipv4Bytes AddressAt(std::span<const std::byte> block, std::size_t offset) {
  return {ByteAt(block, offset), ByteAt(block, offset + 1), ByteAt(block, offset + 2),
          ByteAt(block, offset + 3)};
}

Ipv6Bytes Address6At(std::span<const std::byte> block, std::size_t offset) {
  Ipv6Bytes addr{};
  for (std::size_t i = 0; i < addr.size(); ++i)
    addr[i] = ByteAt(block, offset + i);
  return addr;
}

// Only the first two bytes of a port field count, in network order.
std::uint16_t PortAt(std::span<const std::byte> block, std::size_t offset) {
  // Bytes 0x01 0xBB give 0x01BB, port 443; the field's other two bytes are ignored.
  return static_cast<std::uint16_t>(ByteAt(block, offset) << 8 | ByteAt(block, offset + 1));
}

// The number of whole rows both claimed by the count and present in the block.
std::size_t RowsPresent(std::span<const std::byte> block, std::size_t rowSize) {
  // A block too short to hold even the count yields no rows.
  if (block.size() < kFieldSize)
    return 0;
  const std::size_t claimed = LittleEndian32(block, 0);
  // A 60-byte TCP block claiming 5 rows holds (60 − 4) / 28 = 2 whole rows, so 2 are decoded and
  // the leftover bytes are ignored.
  const std::size_t held = (block.size() - kFieldSize) / rowSize;
  return claimed < held ? claimed : held;
}

}  // namespace

std::vector<RawTcpRow> DecodeTcpTable2(std::span<const std::byte> block) {
  const std::size_t count = RowsPresent(block, kTcpRowSize);
  std::vector<RawTcpRow> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Offsets within a row: state 0, local address 4, local port 8, remote address 12, remote port
    // 16, PID 20. The offload state at 24 is not read.
    const std::size_t at = kFieldSize + i * kTcpRowSize;
    RawTcpRow& row = rows[i];
    row.state = static_cast<std::int32_t>(LittleEndian32(block, at));
    row.localAddr = AddressAt(block, at + 4);
    row.localPort = PortAt(block, at + 8);
    row.remoteAddr = AddressAt(block, at + 12);
    row.remotePort = PortAt(block, at + 16);
    row.pid = LittleEndian32(block, at + 20);
  }
  return rows;
}

std::vector<RawUdpRow> DecodeUdpTableOwnerPid(std::span<const std::byte> block) {
  const std::size_t count = RowsPresent(block, kUdpRowSize);
  std::vector<RawUdpRow> rows(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Offsets within a row: local address 0, local port 4, PID 8.
    const std::size_t at = kFieldSize + i * kUdpRowSize;
    rows[i].localAddr = AddressAt(block, at);
    rows[i].localPort = PortAt(block, at + 4);
    rows[i].pid = LittleEndian32(block, at + 8);
  }
  return rows;
}

namespace {

// Address, scope and port, as an IPv6 row of either table holds one end.
Ipv6End End6At(std::span<const std::byte> block, std::size_t offset) {
  // One end takes 24 bytes: the address at 0–15, the scope at 16 and the port at 20, whose last
  // two bytes are padding.
  return Ipv6End{Address6At(block, offset), LittleEndian32(block, offset + kIpv6Size),
                 PortAt(block, offset + kIpv6Size + kFieldSize)};
}

}  // namespace

void DecodeTcp6TableOwnerPid(std::span<const std::byte> block, RawTables& into) {
  const std::size_t count = RowsPresent(block, kTcp6RowSize);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kFieldSize + i * kTcp6RowSize;
    RawTcp6Row row;
    row.local = End6At(block, at);
    // The remote end starts 16 + 8 = 24 bytes in. The state sits at 2 × 16 + 4 × 4 = 48 and the
    // PID at 52.
    row.remote = End6At(block, at + kIpv6Size + 2 * kFieldSize);
    row.state =
        static_cast<std::int32_t>(LittleEndian32(block, at + 2 * kIpv6Size + 4 * kFieldSize));
    row.pid = LittleEndian32(block, at + 2 * kIpv6Size + 5 * kFieldSize);
    // Dual-mode IPv4 traffic becomes an IPv4 row. The scopes are dropped, and the remote address
    // gives its last four bytes whatever its first twelve are.
    if (!IsIpv4Mapped(row.local.addr)) {
      into.tcp6.push_back(row);
      continue;
    }
    // Fields not set here keep their defaults: holder process, no byte counts, socket id 0.
    RawTcpRow& v4 = into.tcp.emplace_back();
    v4.state = row.state;
    v4.localAddr = LastFourBytes(row.local.addr);
    v4.localPort = row.local.port;
    v4.remoteAddr = LastFourBytes(row.remote.addr);
    v4.remotePort = row.remote.port;
    v4.pid = row.pid;
  }
}

void DecodeUdp6TableOwnerPid(std::span<const std::byte> block, RawTables& into) {
  const std::size_t count = RowsPresent(block, kUdp6RowSize);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = kFieldSize + i * kUdp6RowSize;
    RawUdp6Row row;
    row.local = End6At(block, at);
    // In the 28-byte UDP row the PID follows the 24-byte end.
    row.pid = LittleEndian32(block, at + kIpv6Size + 2 * kFieldSize);
    if (!IsIpv4Mapped(row.local.addr)) {
      into.udp6.push_back(row);
      continue;
    }
    // As for TCP, only the address, port and PID carry over to the IPv4 row; the scope is dropped.
    RawUdpRow& v4 = into.udp.emplace_back();
    v4.localAddr = LastFourBytes(row.local.addr);
    v4.localPort = row.local.port;
    v4.pid = row.pid;
  }
}

}  // namespace halvane
