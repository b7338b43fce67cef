// bench_csv (Google Benchmark): halvane-cli's own share of a --csv run, the formatting of every
// row of the view as CSV, at 20,000 and 200,000 rows of the synthetic machine (200,000 is what
// 100,000 loopback connections give).
#include <benchmark/benchmark.h>

#include <vector>

#include "common/filled_synthetic_list.h"
#include "view/row_format.h"

namespace halvane::bench {
namespace {

constexpr std::uint64_t kSeed = 20240601;

void BM_FormatCsv(benchmark::State& state) {
  const FilledSyntheticList filled(static_cast<std::size_t>(state.range(0)), kSeed, false);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string csv = FormatCsv(filled.records);
    bytes = csv.size();
    benchmark::DoNotOptimize(csv.data());
  }
  state.counters["rows"] = static_cast<double>(filled.records.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

BENCHMARK(BM_FormatCsv)->ArgName("rows")->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvane::bench

BENCHMARK_MAIN();
