#pragma once
#include <cstdint>
#include <vector>

#include "app/details_dialog_surface.h"
#include "connlist/connection_row.h"

namespace halvane {

// The bytes one process's connections carried, summed over the rows that count them.
struct ProcessTraffic {
  std::uint64_t sent = 0;
  std::uint64_t received = 0;
  std::size_t counted = 0;  // how many rows had counts
};

// The totals of the open connections of the process `of` names (same PID and start time);
// closed rows are no connections any more and count nowhere.
ProcessTraffic SumProcessTraffic(const std::vector<const ConnectionRow*>& rows,
                                 const ConnectionRow& of);

// The dialog's two lines of those totals, captioned after the traffic columns; none when no row
// of the process counted its traffic (UDP only, or not counted on this system).
std::vector<DetailsLine> ProcessTrafficLines(const ProcessTraffic& traffic);

}  // namespace halvane
