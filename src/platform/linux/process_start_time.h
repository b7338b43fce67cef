#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace halvane {

// When a process started, in clock ticks after boot: field 22 of the text of /proc/PID/stat.
// Together with the PID it names one process for the life of the system, since a PID given
// again goes to a process that starts later. None when the text does not hold the field.
std::optional<std::uint64_t> StartTimeFromStat(std::string_view statText);

// The start time of process `pid` under <root>/proc; none when it cannot be read.
std::optional<std::uint64_t> ReadProcessStartTime(const std::filesystem::path& root,
                                                  std::uint32_t pid);

}  // namespace halvane
