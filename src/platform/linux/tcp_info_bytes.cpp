/*
 * Reads the two 64-bit byte counters from a tcp_info payload at fixed offsets, copying them out so
 * alignment does not matter.
 */
#include "platform/linux/tcp_info_bytes.h"

#include <cstdint>
#include <cstring>

namespace halvane {
namespace {

std::uint64_t Native64At(std::span<const std::byte> bytes, std::size_t offset) {
  std::uint64_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

std::optional<TcpByteCounts> TcpInfoByteCounts(std::span<const std::byte> info) {
  // The received counter ends last, at byte 136, so this single check covers both reads.
  if (info.size() < kTcpInfoBytesReceivedOffset + sizeof(std::uint64_t))
    return std::nullopt;
  return TcpByteCounts{Native64At(info, kTcpInfoBytesAckedOffset),
                       Native64At(info, kTcpInfoBytesReceivedOffset)};
}

}  // namespace halvane
