// bench_remote_rows (Google Benchmark): what a remote host's window costs for a 200,000-row
// stream. On the GUI thread: feeding the first refresh as ssh hands it over, in pieces of
// 64 KiB (the CPU time over the counter `pieces` is what one piece holds the window up). On the
// reading thread: turning the rows into the snapshot's endpoints at a refresh.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "app/remote_rows.h"
#include "common/filled_synthetic_list.h"
#include "stream/stream_writer.h"

namespace halvane::bench {
namespace {

constexpr std::uint64_t kSeed = 20240601;
constexpr std::size_t kRows = 200000;
constexpr std::size_t kPieceBytes = 64 * 1024;

// The header and the first refresh of the synthetic list, as the writer sends them.
const std::string& FirstRefresh() {
  static const std::string bytes = [] {
    FilledSyntheticList list(kRows, kSeed, true);
    StreamWriter writer;
    return StreamWriter::Header({"bench", "Linux", "2.5", 10}) + writer.Refresh(list.records);
  }();
  return bytes;
}

void FeedInPieces(RemoteRows& rows, std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kPieceBytes)
    rows.Feed(bytes.substr(at, std::min(kPieceBytes, bytes.size() - at)));
}

void BM_RemoteFeedFirstRefresh(benchmark::State& state) {
  const std::string& bytes = FirstRefresh();
  for (auto _ : state) {
    RemoteRows rows;
    FeedInPieces(rows, bytes);
    benchmark::DoNotOptimize(rows.HasKeptBytes());
  }
  // The time of one piece: the CPU time over `pieces`.
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["pieces"] = static_cast<double>((bytes.size() + kPieceBytes - 1) / kPieceBytes);
}

void BM_RemoteReadRows(benchmark::State& state) {
  RemoteRows rows;
  FeedInPieces(rows, FirstRefresh());
  EndpointList tcp, udp;
  for (auto _ : state) {
    rows.ReadRows(tcp, udp);
    benchmark::DoNotOptimize(tcp.data());
  }
  state.counters["rows"] = static_cast<double>(tcp.size() + udp.size());
}

BENCHMARK(BM_RemoteFeedFirstRefresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RemoteReadRows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace halvane::bench
BENCHMARK_MAIN();
