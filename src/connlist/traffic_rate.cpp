/*
 * Derives a per-second rate from two readings of a byte counter.
 */
#include "connlist/traffic_rate.h"

namespace halvane {

std::optional<std::uint64_t> ByteRate(std::optional<std::uint64_t> before, std::uint64_t now,
                                      std::chrono::nanoseconds interval) {
  if (!before || now < *before || interval.count() <= 0)
    return std::nullopt;
  const double seconds = std::chrono::duration<double>(interval).count();
  // Adding 0.5 before truncating rounds: 1001 bytes in 2 s gives 500.5, then 501.
  return static_cast<std::uint64_t>(static_cast<double>(now - *before) / seconds + 0.5);
}

}  // namespace halvane
