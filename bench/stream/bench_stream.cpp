// bench_stream (Google Benchmark): what `halvane-cli --stream` and `--watch --events` cost per
// refresh on a 200,000-row list where nothing changes between refreshes: the diff against the
// last refresh and the line it writes, alone and with the whole refresh of the list around it
// (the tables read from a synthetic system in memory, paired and merged). The goal: under a
// second of CPU per refresh, a tenth of one core at the default ten-second interval.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/filled_synthetic_list.h"
#include "stream/event_lines.h"
#include "stream/stream_writer.h"

namespace halvane::bench {
namespace {

constexpr std::uint64_t kSeed = 20240601;
constexpr std::size_t kRows = 200000;

struct FilledList : FilledSyntheticList {
  FilledList() : FilledSyntheticList(kRows, kSeed, true) {
    // Past the marks of the first fill: from here on a refresh finds nothing new.
    harness.list.RefreshConnectionList();
    CollectRecords();
  }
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
    bytes = writer.Refresh(list.records).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(list.records.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

// A refresh without change: the diff of every row and the short line.
void BM_StreamQuietDelta(benchmark::State& state) {
  FilledList& list = List();
  StreamWriter writer;
  writer.Refresh(list.records);
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = writer.Refresh(list.records).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(list.records.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

// The same for the event lines (no line at all when nothing changed).
void BM_EventsQuietRefresh(benchmark::State& state) {
  FilledList& list = List();
  EventWriter writer("host");
  writer.Refresh(list.records, 0);
  for (auto _ : state)
    benchmark::DoNotOptimize(writer.Refresh(list.records, 0).size());
  state.counters["rows"] = static_cast<double>(list.records.size());
}

// The whole refresh of --stream: tables read, rows paired and merged, the rows collected, the
// diff and the line.
void BM_StreamQuietRefreshWithMerge(benchmark::State& state) {
  FilledList& list = List();
  StreamWriter writer;
  writer.Refresh(list.records);
  std::size_t bytes = 0;
  for (auto _ : state) {
    list.harness.list.RefreshConnectionList();
    list.CollectRecords();
    bytes = writer.Refresh(list.records).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["rows"] = static_cast<double>(list.records.size());
  state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_StreamSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamQuietDelta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EventsQuietRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StreamQuietRefreshWithMerge)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvane::bench
BENCHMARK_MAIN();
