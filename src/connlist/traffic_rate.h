#pragma once
#include <chrono>
#include <cstdint>
#include <optional>

namespace halvane {

// Bytes per second, rounded to the nearest whole number, of a counter that read `before` and
// `interval` later `now`. None on first sight (no `before`), when no time passed, and when the
// counter went down: another connection took the same endpoints, and its count starts over.
std::optional<std::uint64_t> ByteRate(std::optional<std::uint64_t> before, std::uint64_t now,
                                      std::chrono::nanoseconds interval);

}  // namespace halvane
