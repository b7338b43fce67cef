// bench_filter (Google Benchmark): what one keystroke in the filter box costs: the filter text
// read again and every row of a 200,000-row list matched against it, for typical filters.
#include <benchmark/benchmark.h>

#include <array>
#include <string_view>
#include <vector>

#include "common/filled_synthetic_list.h"
#include "view/row_filter.h"

namespace halvane::bench {
namespace {

constexpr std::uint64_t kSeed = 20240601;
constexpr std::size_t kRows = 200000;

constexpr std::array<std::string_view, 8> kFilters = {
    "nginx",                    // a plain word many rows hold
    "port:443",                 // an exact number in either port
    "-ip:127.0.0.1 proc:fire",  // an exclusion and a field
    "nothing-holds-this",       // a plain word no row holds: every column read through
    "maintainers",              // found late in a row, in the company
    "state:established proto:tcp -nginx",
    "\"web 服务器\"",  // Chinese text in the description
    "pid:1",           // one short field: the cost of reaching every row
};

// The rows of a filled list, as a front end walks them, and the columns its table shows.
struct FilledList : FilledSyntheticList {
  FilledList() : FilledSyntheticList(kRows, kSeed, true) {
    for (const ColumnInfo& info : ViewColumns())
      if (info.inConsoleTable)
        searched.push_back(info.index);
  }

  std::vector<int> searched;
};

const FilledList& List() {
  static const FilledList kList;
  return kList;
}

void BM_FilterKeystroke(benchmark::State& state) {
  const std::string_view text = kFilters[static_cast<std::size_t>(state.range(0))];
  const FilledList& list = List();
  std::size_t matching = 0;
  for (auto _ : state) {
    const RowFilter filter = ParseRowFilter(text);
    matching = 0;
    for (const ConnectionRow* rec : list.records)
      matching += MatchesFilter(filter, *rec, list.searched) ? 1 : 0;
    benchmark::DoNotOptimize(matching);
  }
  state.SetLabel(std::string(text));
  state.counters["rows"] = static_cast<double>(list.records.size());
  state.counters["matching"] = static_cast<double>(matching);
}

BENCHMARK(BM_FilterKeystroke)
    ->ArgName("filter")
    ->DenseRange(0, static_cast<int>(kFilters.size()) - 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvane::bench

BENCHMARK_MAIN();
