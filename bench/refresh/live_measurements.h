#pragma once
#include "common/guarded_child.h"

namespace halvane::bench {

// Step names of the measurements made inside a child process on the running system.
inline constexpr const char* kReadStep = "read tables + identity";
inline constexpr const char* kReadNetlinkStep = "read, sock_diag tables";
inline constexpr const char* kFillStep = "first fill";
inline constexpr const char* kRefreshStep = "full refresh";
inline constexpr const char* kRefreshNoTrafficStep = "full refresh, no traffic";
inline constexpr const char* kGuiShareStep = "merge (GUI thread)";

// Where the list's tables and owners come from.
struct LiveSources {
  bool procScanOnly = false;  // the owners from the /proc scan, never the BPF iterator
  bool netlinkOnly = false;   // the tables from sock_diag, never the BPF iterators
};

// `runs` reads of the tables alone (one snapshot object, as refreshes reuse it), each followed,
// when the list's tables come from the BPF iterators, by one read with the sock_diag tables
// (its own snapshot object), then `runs` first
// fills (each from new tables and identity, as at start-up), then `runs` refreshes of the
// last filled list, each followed by one with the traffic counters off (the tables do not ask
// for tcp_info), then `runs` merges of a snapshot read beforehand: the window's GUI-thread
// share of a refresh (merge, sort, counters, freeing the snapshot and handing the memory back).
// Reports row counts, the counters, where the tables came from and the pass that found the
// owners as facts. Tables and owners come from the BPF iterators when this process may load
// them, unless `sources` says otherwise.
void MeasureLiveSystem(StepReporter& reporter, int runs, bool showLocal, LiveSources sources);

}  // namespace halvane::bench
