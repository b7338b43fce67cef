// bench_csv (Google Benchmark): halvane-cli's own share of a --csv run, the formatting of every
// row of the view as CSV, at 20,000 and 200,000 rows of the synthetic machine (200,000 is what
// 100,000 loopback connections give).
#include <benchmark/benchmark.h>

#include <vector>

#include "common/list_harness.h"
#include "merge/synthetic_system.h"
#include "view/row_format.h"

namespace halvane::bench {
namespace {

constexpr std::uint64_t kSeed = 20240601;

// A filled view of `rows` synthetic rows, and its records in the view's order.
struct FilledView {
  explicit FilledView(std::size_t rows)
      : system(rows, kSeed), snapshot(system.Tables(), system.Identity()), harness(snapshot, true) {
    harness.list.FillConnectionList();
    ConnectionViewModel& view = harness.view;
    for (ListRow* row = view.FirstRow(); row; row = view.NextRow(row))
      records.push_back(view.RecordOf(row));
  }

  SyntheticSystem system;
  ConnectionSnapshot snapshot;
  ListHarness harness;
  std::vector<const TMyRec*> records;
};

void BM_FormatCsv(benchmark::State& state) {
  const FilledView filled(static_cast<std::size_t>(state.range(0)));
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
