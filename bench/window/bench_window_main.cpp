// The real window on the connections open right now: how long the GUI thread is held during
// refreshes, how long a sort by header click and a scroll jump take, and the resident memory.
// Runs on Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <malloc.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/run_stats.h"
#include "ui/qt/window_assembly.h"
#include "view/column_table.h"

namespace halvane::bench {
namespace {

const char* const kUsage =
    "usage: bench_window [--refreshes N] [--sorts N] [--scrolls N] [--sample-memory]\n"
    "Opens the window on the connections open right now (offscreen unless QT_QPA_PLATFORM is\n"
    "set), runs N refreshes one after another (default 5) while a 1 ms timer measures the\n"
    "longest time the GUI thread was held, then sorts by header clicks and jumps the scroll\n"
    "bar (defaults 8 and 50), and prints the times and the resident memory.\n"
    "--sample-memory: a thread samples the allocations and the resident set every 2 ms during\n"
    "each refresh and prints the largest of each.\n";

struct WindowOptions {
  int refreshes = 5;
  int sorts = 8;
  int scrolls = 50;
  bool sampleMemory = false;
};

bool ParseOptions(int argc, char** argv, WindowOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--refreshes" && hasValue)
      options.refreshes = std::atoi(argv[++i]);
    else if (arg == "--sorts" && hasValue)
      options.sorts = std::atoi(argv[++i]);
    else if (arg == "--scrolls" && hasValue)
      options.scrolls = std::atoi(argv[++i]);
    else if (arg == "--sample-memory")
      options.sampleMemory = true;
    else
      return false;
  }
  return options.refreshes > 0 && options.sorts >= 0 && options.scrolls >= 0;
}

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string name;
  long value = 0;
  while (in >> name) {
    if (name == key) {
      in >> value;
      return value;
    }
    in.ignore(1 << 12, '\n');
  }
  return 0;
}

// The longest gap between two ticks of a 1 ms timer: how long the GUI thread did nothing else.
class StallProbe {
 public:
  StallProbe() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }
  void Start() {
    clock_.start();
    last_ = 0;
    longest_ = 0;
    timer_.start();
  }
  // The longest gap since Start, in milliseconds; the probe keeps running.
  double Longest() {
    Measure();
    return static_cast<double>(longest_) / 1e6;
  }
  void SetOnTick(std::function<void()> onTick) { onTick_ = std::move(onTick); }

 private:
  void Measure() {
    const qint64 now = clock_.nsecsElapsed();
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  void Tick() {
    Measure();
    if (onTick_)
      onTick_();
  }

  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
  std::function<void()> onTick_;
};

// What the program's allocations hold right now, over every malloc arena: the resident set less
// this is memory freed but not handed back, and code, stacks and the toolkit's own.
long MallocInUseKb() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

// While it lives, a thread samples the allocations and the resident set every 2 ms and keeps the
// largest of each.
class MemorySampler {
 public:
  MemorySampler() : thread_([this] { Sample(); }) {}
  ~MemorySampler() {
    stop_ = true;
    thread_.join();
  }
  long LargestInUseKb() const { return inUseKb_; }
  long LargestResidentKb() const { return residentKb_; }

 private:
  void Sample() {
    while (!stop_) {
      inUseKb_ = std::max(inUseKb_.load(), MallocInUseKb());
      residentKb_ = std::max(residentKb_.load(), StatusKb("VmRSS:"));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::atomic<bool> stop_{false};
  std::atomic<long> inUseKb_{0};
  std::atomic<long> residentKb_{0};
  std::thread thread_;
};

struct RefreshRun {
  double wallMs;
  double longestStallMs;
  long rssKb;
  long inUseKb;
  long peakKb;                 // the process's peak resident set so far
  long sampledInUseKb = 0;     // with --sample-memory: the most allocated during the refresh
  long sampledResidentKb = 0;  // and the largest resident set
};

// Refreshes one after another, each started by the probe once the one before has ended, as the
// button would start it.
std::vector<RefreshRun> MeasureRefreshes(MainWindowController& form, int count, bool sampleMemory) {
  std::vector<RefreshRun> runs;
  std::unique_ptr<MemorySampler> sampler;
  StallProbe probe;
  QElapsedTimer wall;
  bool started = false;
  probe.SetOnTick([&] {
    if (started && form.Refresh().RunningOrReleasing())
      return;
    if (started) {
      started = false;
      runs.push_back({static_cast<double>(wall.nsecsElapsed()) / 1e6, 0, StatusKb("VmRSS:"),
                      MallocInUseKb(), StatusKb("VmHWM:")});
      runs.back().longestStallMs = probe.Longest();
      if (sampler) {
        runs.back().sampledInUseKb = sampler->LargestInUseKb();
        runs.back().sampledResidentKb = sampler->LargestResidentKb();
        sampler.reset();
      }
      if (static_cast<int>(runs.size()) == count) {
        // Not quit(): that would close the window, which asks the user first.
        QCoreApplication::exit(0);
        return;
      }
    }
    if (sampleMemory)
      sampler = std::make_unique<MemorySampler>();
    probe.Start();
    wall.start();
    started = true;
    form.HandleEvent([&form] { form.OnRefreshClicked(); });
  });
  probe.Start();
  QApplication::exec();
  return runs;
}

template <typename Step>
std::vector<double> TimeEach(int count, Step step) {
  std::vector<double> times;
  QElapsedTimer clock;
  for (int i = 0; i < count; ++i) {
    clock.start();
    step(i);
    times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
  }
  return times;
}

void PrintTimes(const char* label, std::vector<double> times) {
  if (times.empty())
    return;
  std::printf("%-34s %5zu runs  median %8.1f ms  max %8.1f ms\n", label, times.size(),
              Median(times), Largest(times));
}

int Run(const WindowOptions& options) {
  HalvaneWindowAssembly assembly;
  // The window's own times: no name server is asked.
  assembly.Services().UseLookupSettings(std::nullopt);
  MainWindowController& form = assembly.Form();
  MainWindow& window = assembly.Window();

  QElapsedTimer clock;
  clock.start();
  form.OnCreate();
  const double createMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  clock.start();
  window.show();
  window.connectionView->viewport()->repaint();
  const double showMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  std::printf(
      "rows: %d; creation with the first fill %.0f ms, show + first paint %.1f ms; "
      "resident %s (anonymous %s, allocated %s), peak %s\n",
      window.connectionView->model()->rowCount(), createMs, showMs,
      MegabytesText(StatusKb("VmRSS:")).c_str(), MegabytesText(StatusKb("RssAnon:")).c_str(),
      MegabytesText(MallocInUseKb()).c_str(), MegabytesText(StatusKb("VmHWM:")).c_str());

  const std::vector<RefreshRun> refreshes =
      MeasureRefreshes(form, options.refreshes, options.sampleMemory);
  std::vector<double> walls, stalls;
  for (std::size_t i = 0; i < refreshes.size(); ++i) {
    std::printf(
        "refresh %zu: %7.1f ms, GUI thread held at most %6.1f ms, resident %s (allocated %s), "
        "peak so far %s\n",
        i + 1, refreshes[i].wallMs, refreshes[i].longestStallMs,
        MegabytesText(refreshes[i].rssKb).c_str(), MegabytesText(refreshes[i].inUseKb).c_str(),
        MegabytesText(refreshes[i].peakKb).c_str());
    if (options.sampleMemory)
      std::printf("  during it: allocated at most %s, resident at most %s\n",
                  MegabytesText(refreshes[i].sampledInUseKb).c_str(),
                  MegabytesText(refreshes[i].sampledResidentKb).c_str());
    walls.push_back(refreshes[i].wallMs);
    stalls.push_back(refreshes[i].longestStallMs);
  }
  PrintTimes("refresh (read on the worker)", walls);
  PrintTimes("longest hold of the GUI thread", stalls);

  const int columns[] = {Index(Column::Process),   Index(Column::LocalIp),
                         Index(Column::LocalPort), Index(Column::RemotePort),
                         Index(Column::State),     Index(Column::FilePath)};
  PrintTimes("sort by header click + paint", TimeEach(options.sorts, [&](int i) {
               form.HandleEvent([&] { form.OnHeaderClicked(columns[i % 6]); });
               window.connectionView->viewport()->repaint();
             }));
  std::mt19937 random(7);
  QScrollBar* bar = window.connectionView->verticalScrollBar();
  PrintTimes("scroll jump + paint", TimeEach(options.scrolls, [&](int) {
               bar->setValue(std::uniform_int_distribution<int>(0, bar->maximum())(random));
               window.connectionView->viewport()->repaint();
             }));
  std::printf("resident %s, peak %s\n", MegabytesText(StatusKb("VmRSS:")).c_str(),
              MegabytesText(StatusKb("VmHWM:")).c_str());
  return 0;
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  halvane::bench::WindowOptions options;
  if (!halvane::bench::ParseOptions(argc, argv, options)) {
    std::fputs(halvane::bench::kUsage, stderr);
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  return halvane::bench::Run(options);
}
