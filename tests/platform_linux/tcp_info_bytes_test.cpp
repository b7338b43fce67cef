/*
 * Checks that TcpInfoByteCounts reads the acked and received byte counters of a tcp_info buffer at
 * the kernel header's offsets. It must accept buffers longer than the local structure and give
 * none for any buffer that ends before the received counter's eight bytes.
 */
#include "platform/linux/tcp_info_bytes.h"

#include <gtest/gtest.h>
#include <linux/tcp.h>

#include <cstddef>
#include <cstring>
#include <vector>

namespace halvane {
namespace {

// The offsets are the kernel's own.
static_assert(offsetof(tcp_info, tcpi_bytes_acked) == kTcpInfoBytesAckedOffset);
static_assert(offsetof(tcp_info, tcpi_bytes_received) == kTcpInfoBytesReceivedOffset);

TEST(TcpInfoBytes, ReadsTheCountersOfAKernelStructureOnlyWhenItHoldsThem) {
  tcp_info info{};
  info.tcpi_bytes_acked = 123456789012;
  info.tcpi_bytes_received = 42;
  // The extra 64 bytes of 0x33 lie past both counters, so they must not change the result.
  std::vector<std::byte> bytes(sizeof info + 64, std::byte{0x33});  // a later kernel's longer one
  std::memcpy(bytes.data(), &info, sizeof info);
  const std::span<const std::byte> all(bytes);
  EXPECT_EQ(TcpInfoByteCounts(all), (TcpByteCounts{123456789012, 42}));
  EXPECT_EQ(TcpInfoByteCounts(all.first(offsetof(tcp_info, tcpi_bytes_received) + 8)),
            (TcpByteCounts{123456789012, 42}));
  // One byte short of the received counter's end must give none, not a partly read value.
  EXPECT_EQ(TcpInfoByteCounts(all.first(offsetof(tcp_info, tcpi_bytes_received) + 7)),
            std::nullopt);
  EXPECT_EQ(TcpInfoByteCounts(all.first(offsetof(tcp_info, tcpi_bytes_acked))), std::nullopt);
  EXPECT_EQ(TcpInfoByteCounts({}), std::nullopt);
}

}  // namespace
}  // namespace halvane
