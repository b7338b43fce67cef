/*
 * Checks ByteRate over a table of cases, each pairing two byte-counter readings and the time
 * between them with the expected bytes per second.
 */
#include "connlist/traffic_rate.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

using std::chrono::milliseconds;
using std::chrono::nanoseconds;

// An empty `rate` means no rate is expected, as for a first sight or a counter that went down.
struct RateCase {
  const char* what;
  std::optional<std::uint64_t> before;
  std::uint64_t now;
  nanoseconds interval;
  std::optional<std::uint64_t> rate;
};

TEST(TrafficRate, BytesPerSecondBetweenTwoReads) {
  // In "rounds to nearest", 5 bytes over 2 seconds is 2.5 per second, expected as 3.
  const RateCase cases[] = {
      {"first sight", std::nullopt, 5000, milliseconds(1000), std::nullopt},
      {"one second", 1000, 5000, milliseconds(1000), 4000},
      {"half a second doubles", 1000, 5000, milliseconds(500), 8000},
      {"idle", 7000, 7000, milliseconds(2000), 0},
      {"rounds to nearest", 0, 5, milliseconds(2000), 3},
      {"counter went down: a new connection", 9000, 100, milliseconds(1000), std::nullopt},
      {"no time passed", 1000, 5000, nanoseconds(0), std::nullopt},
      {"clock went back", 1000, 5000, milliseconds(-1), std::nullopt},
      {"beyond 32 bits", 0, std::uint64_t{1} << 40, milliseconds(1000), std::uint64_t{1} << 40},
  };
  for (const RateCase& c : cases)
    EXPECT_EQ(ByteRate(c.before, c.now, c.interval), c.rate) << c.what;
}

}  // namespace
}  // namespace halvane
