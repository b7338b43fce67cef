#pragma once
#include <cstddef>
#include <optional>
#include <span>

#include "snapshot/raw_rows.h"

namespace halvane {

// Where the kernel's struct tcp_info (linux/tcp.h) keeps the byte counters: tcpi_bytes_acked
// (bytes sent and acknowledged) and tcpi_bytes_received, each a native-endian 64-bit count.
// Kernels before 4.1 end the structure before them; later ones append fields after them, so
// only the offsets are relied on, never the structure's size.
inline constexpr std::size_t kTcpInfoBytesAckedOffset = 120;
inline constexpr std::size_t kTcpInfoBytesReceivedOffset = 128;

// The byte counters of a tcp_info payload (the INET_DIAG_INFO attribute) of any length: none
// when it ends before both counters.
std::optional<TcpByteCounts> TcpInfoByteCounts(std::span<const std::byte> info);

}  // namespace halvane
