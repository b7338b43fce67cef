#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "snapshot/field_values.h"

namespace halvane {

// A byte count as a person reads it: "512 B" below 1 KB, then one decimal in the largest of
// KB, MB, GB, TB (1024 each) that leaves at least 1: "1.5 MB".
std::string ByteCountText(std::uint64_t bytes);
// Bytes per second the same way: "0 B/s", "512 B/s", "1.5 KB/s", "12.0 MB/s".
std::string ByteRateText(std::uint64_t bytesPerSecond);

// The cell of a row's count (ConnectionRow::BytesSent and the like): the text above, or empty
// when it is not known.
std::string ByteCountCell(TrafficCount bytes);
std::string ByteRateCell(TrafficCount bytesPerSecond);

}  // namespace halvane
