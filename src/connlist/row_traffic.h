#pragma once
#include <chrono>
#include <optional>

#include "connlist/my_rec.h"
#include "snapshot/raw_rows.h"

namespace halvane {

// A new row's traffic: the endpoint's counts, and no rates yet.
void SetNewRowTraffic(const std::optional<TcpByteCounts>& bytes, TMyRec& rec);

// A kept row's traffic at a refresh `interval` after the one before (none: unknown): the rates
// from the counts the row showed to the endpoint's counts (ByteRate), then those counts.
void UpdateKeptRowTraffic(const std::optional<TcpByteCounts>& bytes,
                          std::optional<std::chrono::nanoseconds> interval, TMyRec& rec);

// A row whose connection closed keeps its counts; nothing flows any more.
void StopRowTraffic(TMyRec& rec);

}  // namespace halvane
