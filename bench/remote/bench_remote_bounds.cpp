// bench_remote_bounds: what hostile and normal remote streams cost a remote host's window. Each
// case runs in a forked child, fed through the shared link (RemoteLinkCore) as ssh hands the
// bytes over, in pieces of 64 KiB at 100 MB/s (--link-mb-s); the link's notices run after every
// piece, as the GUI thread would run them. It reports the GUI thread's CPU time (the feeding and
// the notices only), the peak resident set over the one before feeding and its ratio to what the
// rows hold once read (the peak since just before feeding), and how the link ended, each against
// its budget.
#include <malloc.h>
#include <time.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "app/remote_link_core.h"
#include "app/remote_rows.h"
#include "common/filled_synthetic_list.h"
#include "common/guarded_child.h"
#include "stream/stream_protocol.h"
#include "stream/stream_writer.h"

namespace halvane::bench {
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;
constexpr double kMaxSecondsPerStep = 120;
// A fast link, faster than halvane-cli writes its first refresh (about 76 MB/s, bench/README.md);
// --link-mb-s chooses another.
double linkBytesPerSecond = 100e6;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Starts the peak resident set (VmHWM) again from the resident set now.
void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";
}

long PeakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0)
      return std::stol(line.substr(6));
  return 0;
}

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

class BenchProcess : public ILinkProcess {
 public:
  void Start(const ProgramCall&) override { running = true; }
  void Kill() override { running = false; }
  bool Running() const override { return running; }
  void RunLater(int, std::function<void()> task) override { later.push_back(std::move(task)); }
  void RunTasks() {
    std::vector<std::function<void()>> tasks = std::move(later);
    later.clear();
    for (std::function<void()>& task : tasks)
      task();
  }
  bool running = false;
  std::vector<std::function<void()>> later;
};

class BenchWindow : public ILinkWindow {
 public:
  void LinkChanged(LinkState state, const std::string& detail) override {
    if (state == LinkState::Refused)
      refusal = detail;
  }
  void StreamRefreshed() override { ++refreshes; }
  std::uint64_t MaxRefreshRows() const override { return StreamLimits().maxRefreshRows; }
  std::string refusal;
  int refreshes = 0;
};

// Feeds what `next` makes, piece by piece, until it makes nothing or the link is refused.
void FeedLink(StepReporter& report, const std::function<std::string()>& next) {
  RemoteRows rows;
  BenchProcess process;
  BenchWindow window;
  RemoteLinkCore link("bench", rows, process, window, [](const char*) { return std::nullopt; });
  link.Start();
  malloc_trim(0);
  ResetPeakResident();
  const long baseline = ResidentKb();
  double gui = 0;
  std::size_t input = 0;
  const auto began = std::chrono::steady_clock::now();
  for (std::string piece = next(); !piece.empty() && window.refusal.empty(); piece = next()) {
    input += piece.size();
    std::this_thread::sleep_until(
        began +
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(static_cast<double>(input) / linkBytesPerSecond)));
    const double start = ThreadCpuSeconds();
    link.OutputCame(piece);
    process.RunTasks();
    gui += ThreadCpuSeconds() - start;
  }
  link.WaitUntilRead();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
  const double start = ThreadCpuSeconds();
  process.RunTasks();
  gui += ThreadCpuSeconds() - start;
  report.Fact("peak_kb", std::to_string(PeakResidentKb()));
  malloc_trim(0);
  report.Fact("baseline_kb", std::to_string(baseline));
  report.Fact("settled_kb", std::to_string(ResidentKb()));
  report.Fact("input_bytes", std::to_string(input));
  report.Fact("gui_cpu_s", std::to_string(gui));
  report.Fact("read_mb_s", std::to_string(static_cast<double>(input) / 1e6 / took.count()));
  report.Fact("refreshes", std::to_string(window.refreshes));
  report.Fact("ended", window.refusal.empty() ? "read to the end" : window.refusal);
}

const std::string kHeader = StreamWriter::Header({"bench", "Linux", "2.5", 10});

// One 63 MB delta line of 33 million array items.
void LongLine(StepReporter& report) {
  std::string items;
  while (items.size() < kPieceBytes)
    items += "1,";
  std::size_t made = 0;
  bool opened = false, closed = false;
  FeedLink(report, [&]() -> std::string {
    if (!opened) {
      opened = true;
      return kHeader + R"({"type":"delta","refresh":0,"removed":[)";
    }
    if (made < 63'000'000) {
      made += items.size();
      return items;
    }
    if (closed)
      return "";
    closed = true;
    return "1]}\n";
  });
}

// A snapshot that never ends: 500 new rows a line, "more":true forever (at most 3 GB of input).
void EndlessSnapshot(StepReporter& report) {
  int line = 0;
  FeedLink(report, [&]() -> std::string {
    std::string bytes = line == 0 ? kHeader : "";
    if (line > 6'000'000)
      return "";
    while (bytes.size() < kPieceBytes) {
      bytes += R"({"type":"snapshot","refresh":0,"rows":[)";
      for (int n = 0; n < 500; ++n)
        bytes += std::string(n ? "," : "") + R"({"Protocol":"TCP","PID":"7","LocalPort":")" +
                 std::to_string(line * 500 + n) + R"(","ProcessName":"flood","Occurrence":0})";
      bytes += R"(],"more":true})"
               "\n";
      ++line;
    }
    return bytes;
  });
}

// Junk lines, 1 GB of them at most.
void JunkFlood(StepReporter& report) {
  std::string junk;
  while (junk.size() < kPieceBytes)
    junk += R"({"type":"gossip","refresh":1,"text":"nothing to read here"})"
            "\n";
  std::size_t made = 0;
  FeedLink(report, [&]() -> std::string {
    if (made == 0) {
      made += junk.size();
      return kHeader + junk;
    }
    if (made > std::size_t{1} << 30)
      return "";
    made += junk.size();
    return junk;
  });
}

// The first refresh of a 200,000-row synthetic list, as the writer sends it.
void NormalStream(StepReporter& report) {
  std::string stream;
  {
    FilledSyntheticList list(200000, 20240601, true);
    StreamWriter writer;
    stream = kHeader + writer.Refresh(list.records);
  }
  malloc_trim(0);
  std::size_t at = 0;
  FeedLink(report, [&]() -> std::string {
    if (at >= stream.size())
      return "";
    const std::string piece = stream.substr(at, kPieceBytes);
    at += piece.size();
    return piece;
  });
}

struct Case {
  const char* name;
  void (*run)(StepReporter&);
  const char* budget;
};

long FactNumber(const GuardedOutcome& outcome, const char* key) {
  const auto found = outcome.facts.find(key);
  return found == outcome.facts.end() ? 0 : std::stol(found->second);
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  using namespace halvane::bench;
  if (argc == 3 && std::string(argv[1]) == "--link-mb-s")
    linkBytesPerSecond = std::stod(argv[2]) * 1e6;
  const Case cases[] = {
      {"one 63 MB line", LongLine, "peak growth under 2 x the line limit; GUI under 0.5 s"},
      {"endless snapshot", EndlessSnapshot,
       "stops at the row limit; peak under 1 GB (2,000,000 rows)"},
      {"junk flood", JunkFlood, "stops after 1000 lines; GUI under 0.1 s"},
      {"200,000-row refresh", NormalStream, "read to the end; peak / rows held under 2"},
  };
  std::printf("%-20s %9s %9s %9s %10s %8s %8s  %s\n", "case", "input MB", "peak +MB", "held MB",
              "peak/held", "GUI s", "read MB/s", "ended");
  for (const Case& c : cases) {
    const GuardedOutcome outcome =
        RunGuarded([&](StepReporter& report) { c.run(report); }, kMaxSecondsPerStep);
    if (outcome.failed || !outcome.overrunStep.empty()) {
      std::printf("%-20s failed or overran\n", c.name);
      continue;
    }
    const double baseline = static_cast<double>(FactNumber(outcome, "baseline_kb")) / 1024;
    const double peak = static_cast<double>(FactNumber(outcome, "peak_kb")) / 1024 - baseline;
    const double held = static_cast<double>(FactNumber(outcome, "settled_kb")) / 1024 - baseline;
    const double input = static_cast<double>(FactNumber(outcome, "input_bytes")) / 1e6;
    std::printf("%-20s %9.1f %9.1f %9.1f %10.2f %8.3f %8.1f  %s\n", c.name, input, peak, held,
                held > 1 ? peak / held : 0, std::stod(outcome.facts.at("gui_cpu_s")),
                std::stod(outcome.facts.at("read_mb_s")), outcome.facts.at("ended").c_str());
    std::printf("%-20s budget: %s\n", "", c.budget);
  }
  std::printf("line limit: %zu bytes\n", halvane::kMaxStreamLineBytes);
  return 0;
}
