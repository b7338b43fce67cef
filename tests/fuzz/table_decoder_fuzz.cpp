// libFuzzer target: the Windows connection table blocks, as GetExtendedTcpTable/GetTcpTable2 and
// GetExtendedUdpTable hand them out. The decoders take as many whole rows as both the count and
// the block allow, and every field from where the row keeps it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "snapshot/table_decoder.h"

using halvane::fuzz::Require;

namespace {

// These are the strides between rows after the 4-byte count. The checks read only some offsets of
// each row, for example the TCPv6 owner at 52 of 56.
constexpr std::size_t kTcpRowSize = 28;
constexpr std::size_t kUdpRowSize = 12;
constexpr std::size_t kTcp6RowSize = 56;
constexpr std::size_t kUdp6RowSize = 28;

// It reads four bytes least significant first, so bytes 01 00 00 00 give 1. Callers keep at + 4
// within the block by staying inside RowsExpected.
std::uint32_t Word(std::span<const std::byte> block, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value |= std::to_integer<std::uint32_t>(block[at + i]) << (8 * i);
  return value;
}

// It reads two bytes most significant first (network order), so 00 50 gives 80. Only the first two
// bytes of the field at `at` are read.
std::uint16_t Port(std::span<const std::byte> block, std::size_t at) {
  return static_cast<std::uint16_t>(std::to_integer<unsigned>(block[at]) << 8 |
                                    std::to_integer<unsigned>(block[at + 1]));
}

// It compares the decoded address with the block byte by byte, in the order the bytes are stored.
bool SameAddress(const halvane::Ipv4Bytes& address, std::span<const std::byte> block,
                 std::size_t at) {
  for (std::size_t i = 0; i < 4; ++i) {
    if (address[i] != std::to_integer<std::uint8_t>(block[at + i]))
      return false;
  }
  return true;
}

// Whether the IPv6 address at `at` is ::ffff:a.b.c.d.
bool Mapped(std::span<const std::byte> block, std::size_t at) {
  // The first ten bytes must be zero and the next two 0xff. For example, ten zeros, then ff ff 0a
  // 00 00 01, is ::ffff:10.0.0.1.
  for (std::size_t i = 0; i < 10; ++i) {
    if (block[at + i] != std::byte{0})
      return false;
  }
  return block[at + 10] == std::byte{0xff} && block[at + 11] == std::byte{0xff};
}

// The count in the first word is believed only as far as whole rows fit. A 60-byte block with
// count 5 holds (60 - 4) / 28 = 2 TCP rows, so 2 are expected. Under 4 bytes there is no count, so
// none are expected.
std::size_t RowsExpected(std::span<const std::byte> block, std::size_t rowSize) {
  if (block.size() < 4)
    return 0;
  const std::size_t held = (block.size() - 4) / rowSize;
  return std::min<std::size_t>(Word(block, 0), held);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> block(reinterpret_cast<const std::byte*>(data), size);

  const auto tcp = halvane::DecodeTcpTable2(block);
  Require(tcp.size() == RowsExpected(block, kTcpRowSize), "every whole TCP row counted");
  for (std::size_t i = 0; i < tcp.size(); ++i) {
    // Row i starts after the count; for example, TCP row 1 starts at 4 + 28 = 32.
    const std::size_t at = 4 + i * kTcpRowSize;
    Require(static_cast<std::uint32_t>(tcp[i].state) == Word(block, at), "TCP state");
    Require(SameAddress(tcp[i].localAddr, block, at + 4), "TCP local address");
    Require(tcp[i].localPort == Port(block, at + 8), "TCP local port");
    Require(SameAddress(tcp[i].remoteAddr, block, at + 12), "TCP remote address");
    Require(tcp[i].remotePort == Port(block, at + 16), "TCP remote port");
    Require(tcp[i].pid == Word(block, at + 20), "TCP owner");
  }

  const auto udp = halvane::DecodeUdpTableOwnerPid(block);
  Require(udp.size() == RowsExpected(block, kUdpRowSize), "every whole UDP row counted");
  for (std::size_t i = 0; i < udp.size(); ++i) {
    const std::size_t at = 4 + i * kUdpRowSize;
    Require(SameAddress(udp[i].localAddr, block, at), "UDP local address");
    Require(udp[i].localPort == Port(block, at + 4), "UDP local port");
    Require(udp[i].pid == Word(block, at + 8), "UDP owner");
  }

  // The IPv6 tables: every whole row lands in one table or the other, owner kept.
  halvane::RawTables tables;
  halvane::DecodeTcp6TableOwnerPid(block, tables);
  Require(tables.tcp6.size() + tables.tcp.size() == RowsExpected(block, kTcp6RowSize),
          "every whole TCPv6 row counted");
  std::size_t v4 = 0;
  std::size_t v6 = 0;
  // This walks the rows in block order, taking the next decoded row from tcp when the row's first
  // address is mapped and from tcp6 otherwise. Each table must therefore keep the block's order,
  // and at() throws if a table runs short.
  for (std::size_t i = 0; i < RowsExpected(block, kTcp6RowSize); ++i) {
    const std::size_t at = 4 + i * kTcp6RowSize;
    const bool mapped = Mapped(block, at);
    const std::uint32_t pid = mapped ? tables.tcp.at(v4++).pid : tables.tcp6.at(v6++).pid;
    // The owner is the row's last word, at 52 of its 56 bytes.
    Require(pid == Word(block, at + 52), "TCPv6 owner in its row's place");
  }
  halvane::RawTables udpTables;
  // Only the UDPv6 row count is checked here, split between udp and udp6 as for TCP.
  halvane::DecodeUdp6TableOwnerPid(block, udpTables);
  Require(udpTables.udp6.size() + udpTables.udp.size() == RowsExpected(block, kUdp6RowSize),
          "every whole UDPv6 row counted");
  return 0;
}
