// bench_stream (Google Benchmark): what `halvane-cli --stream` and `--watch --events` cost per
// refresh on a 200,000-row list where nothing changes between refreshes: the diff against the
// last refresh and the line it writes, alone and with the whole refresh of the list around it
// (the tables read from a synthetic system in memory, paired and merged). The goal: under a
// second of CPU per refresh, a tenth of one core at the default ten-second interval.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/list_harness.h"
#include "merge/synthetic_system.h"
#include "view/event_lines.h"
#include "view/stream_writer.h"

namespace halvane::bench {
namespace {

constexpr std::uint64_t kSeed = 20240601;
constexpr std::size_t kRows = 200000;

struct FilledList {
  FilledList()
      : system(kRows, kSeed),
        snapshot(system.Tables(), system.Identity()),
        harness(snapshot, true) {
    harness.view.SetSortColumn(ConnectionViewModel::kNoColumn);
    harness.list.FillConnectionList();
    // Past the marks of the first fill: from here on a refresh finds nothing new.
    harness.list.RefreshConnectionList();
    Collect();
  }

  void Collect() {
    rows.clear();
    for (ListRow* row = harness.view.FirstRow(); row; row = harness.view.NextRow(row))
      rows.push_back(harness.view.RecordOf(row));
  }

  SyntheticSystem system;
  ConnectionSnapshot snapshot;
  ListHarness harness;
  std::vector<const TMyRec*> rows;
};

FilledList& List() {
  static FilledList list;
  return list;
}

// The first refresh: every row written out.
void BM_StreamSnapshot(benchmark::State& state) {
  FilledList& list = List();
  std::size_t bytes = 0;
  for (auto _ : state) {
    StreamWriter writer;
    bytes = writer.Refresh(list.rows).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(list.rows.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

// A refresh without change: the diff of every row and the short line.
void BM_StreamQuietDelta(benchmark::State& state) {
  FilledList& list = List();
  StreamWriter writer;
  writer.Refresh(list.rows);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = writer.Refresh(list.rows).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(list.rows.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The same for the event lines (no line at all when nothing changed).
void BM_EventsQuietRefresh(benchmark::State& state) {
  FilledList& list = List();
  EventWriter writer("host");
  writer.Refresh(list.rows, 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(writer.Refresh(list.rows, 0).size());
  state.counters["rows"] = static_cast<double>(list.rows.size());
}

// The whole refresh of --stream: tables read, rows paired and merged, the rows collected, the
// diff and the line.
void BM_StreamQuietRefreshWithMerge(benchmark::State& state) {
  FilledList& list = List();
  StreamWriter writer;
  writer.Refresh(list.rows);
  std::size_t bytes = 0;
  for (auto _ : state) {
    list.harness.list.RefreshConnectionList();
    list.Collect();
    bytes = writer.Refresh(list.rows).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(list.rows.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_StreamSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamQuietDelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsQuietRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamQuietRefreshWithMerge)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvane::bench
BENCHMARK_MAIN();
