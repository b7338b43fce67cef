#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "snapshot/table_sources.h"

namespace halvane {

// The fields of /proc/PID/status the details need.
struct StatusFields {
  std::optional<std::uint32_t> realUid;    // the first number of "Uid:"
  std::optional<std::uint32_t> parentPid;  // "PPid:"
};
StatusFields ParseProcStatus(std::string_view statusText);

// When the system started, in seconds since the epoch: "btime" of the text of /proc/stat.
std::optional<std::int64_t> BootTimeFromStat(std::string_view statText);

// A moment as local time; none when it cannot be converted or falls outside years 0-9999.
std::optional<LocalTime> LocalTimeOf(std::int64_t secondsSinceEpoch);

// The account (by name through the system's name services, else the number), command line,
// parent, service and start time of process `pid` under <root>/proc; `bootTime` as
// BootTimeFromStat gives it (none: no start time). Whatever cannot be read stays empty.
ProcessDetails ReadProcessDetails(const std::filesystem::path& root, std::uint32_t pid,
                                  std::optional<std::int64_t> bootTime);

}  // namespace halvane
