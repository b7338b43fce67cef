// The GUI thread while host names arrive: a window of 10,000 TCP rows, each to another remote
// address, whose reverse lookups c-ares asks of a name server of the bench's own on 127.0.0.1.
// Every task the lookups post to the GUI thread is timed, as is a refresh with every name
// known; the longest hold is the figure (goal: at most 50 ms).
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/main_window_controller.h"
#include "fakes/app_fakes.h"
#include "platform/linux/ares_reverse_lookup.h"
#include "platform_linux/dns_responder.h"

namespace halvane::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kRows = 10000;
constexpr auto kLongestRun = std::chrono::seconds(180);

// The rows' system, with lookups that ask the bench's name server only.
class BenchServices : public fakes::FakeAppServices {
 public:
  BenchServices(fakes::CallLog& log, std::string servers)
      : FakeAppServices(log), servers_(std::move(servers)) {}
  std::unique_ptr<IReverseLookup> MakeReverseLookup() override {
    return MakeAresReverseLookup(
        {.servers = servers_, .timeoutMs = 2000, .tries = 2, .hostsFile = false});
  }

 private:
  std::string servers_;
};

// A message loop of the bench's own: posted tasks wait until RunNext takes them one by one.
class BenchSurface : public fakes::FakeWindowSurface {
 public:
  using FakeWindowSurface::FakeWindowSurface;
  void PostToGuiThread(std::function<void()> task) override {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
  }
  // Runs the next task, waiting up to `wait` for one; its duration, or none.
  std::optional<double> RunNext(std::chrono::milliseconds wait) {
    std::function<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      if (!ready_.wait_for(lock, wait, [this] { return !tasks_.empty(); }))
        return std::nullopt;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    const Clock::time_point start = Clock::now();
    task();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::function<void()>> tasks_;
};

std::size_t NamedRows(MainWindowController& form) {
  std::size_t named = 0;
  for (std::size_t i = 0; i < form.ViewModel().RowCount(); ++i)
    named += form.ViewModel().RowAt(i)->record.RemoteHost.empty() ? 0 : 1;
  return named;
}

double Median(std::vector<double> values) {
  if (values.empty())
    return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

int Run() {
  testing_linux::DnsResponder responder;
  responder.AnswerEveryQuestion();
  fakes::CallLog log;
  BenchSurface surface(log);
  BenchServices services(log, responder.Servers());
  services.programFilePath = "/nonexistent/halvane-bench/halvane";
  for (std::size_t i = 0; i < kRows; ++i) {
    const std::string remote =
        "198.18." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
    services.tables.rows.tcp.push_back(
        fakes::Tcp(5, "192.168.1.5", static_cast<std::uint16_t>(20000 + i), remote, 443, 1000));
  }
  services.identity.AddProcess(1000, "client", "/usr/bin/client");
  fakes::FakeSystemIcons icons;
  fakes::FakeImageStore small;
  fakes::FakeImageStore large;
  MainWindowController form(surface, services, IconBackends{icons, small, large}, "", "");

  const Clock::time_point start = Clock::now();
  form.OnCreate();
  const double createMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::vector<double> holds;
  std::size_t named = 0;
  while (named < kRows && Clock::now() - start < kLongestRun) {
    if (const std::optional<double> hold = surface.RunNext(std::chrono::milliseconds(100))) {
      holds.push_back(*hold);
      if (holds.size() % 50 == 0)
        named = NamedRows(form);
    } else {
      named = NamedRows(form);
    }
  }
  const double allNamedMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();

  // A refresh with every name known: the merge takes them from the cache.
  form.OnRefreshClicked();
  std::optional<double> mergeMs;
  while (!mergeMs)
    mergeMs = surface.RunNext(std::chrono::milliseconds(1000));

  const double longest = holds.empty() ? 0 : *std::max_element(holds.begin(), holds.end());
  std::printf("rows %zu, named %zu, questions asked %zu\n", kRows, named, responder.Asked().size());
  std::printf("creation with the first fill and %zu lookups wished: %.1f ms\n", kRows, createMs);
  std::printf("answer batches on the GUI thread: %zu, median %.3f ms, longest %.3f ms\n",
              holds.size(), Median(holds), longest);
  std::printf("all names in after %.0f ms\n", allNamedMs);
  std::printf("refresh merge with every name cached: %.1f ms\n", *mergeMs);
  std::printf("longest GUI hold of the names: %.1f ms (goal <= 50 ms): %s\n", longest,
              longest <= 50 ? "met" : "MISSED");
  return named == kRows ? 0 : 1;
}

}  // namespace
}  // namespace halvane::bench

int main() {
  return halvane::bench::Run();
}
