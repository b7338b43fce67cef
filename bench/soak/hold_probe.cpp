#include "soak/hold_probe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <utility>

namespace halvane::bench {
namespace {

qint64 ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The second field of schedstat: nanoseconds spent runnable on a run queue, not running.
qint64 RunQueueWaitNs(int schedstat) {
  char text[128];
  const ssize_t n = schedstat < 0 ? -1 : pread(schedstat, text, sizeof text - 1, 0);
  if (n <= 0)
    return 0;
  text[n] = '\0';
  long long running = 0;
  long long waiting = 0;
  return std::sscanf(text, "%lld %lld", &running, &waiting) == 2 ? waiting : 0;
}

double Ms(qint64 ns) {
  return static_cast<double>(ns) / 1e6;
}

}  // namespace

HoldProbe::HoldProbe(std::function<void()> onTick) : onTick_(std::move(onTick)) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(1);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

HoldProbe::~HoldProbe() {
  if (schedstat_ >= 0)
    close(schedstat_);
}

void HoldProbe::Start() {
  if (schedstat_ < 0)
    schedstat_ = open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
  clock_.start();
  last_ = Now();
  longest_ = {};
  timer_.start();
}

HoldProbe::Longest HoldProbe::Take() {
  return std::exchange(longest_, Longest{});
}

HoldProbe::ThreadTimes HoldProbe::Now() const {
  return {clock_.nsecsElapsed(), ThreadCpuNs(), RunQueueWaitNs(schedstat_)};
}

void HoldProbe::Tick() {
  const ThreadTimes now = Now();
  const Hold gap{Ms(now.wallNs - last_.wallNs), Ms(now.waitNs - last_.waitNs),
                 Ms(now.cpuNs - last_.cpuNs)};
  if (gap.wallMs > longest_.wall.wallMs)
    longest_.wall = gap;
  if (gap.OwnMs() > longest_.own.OwnMs())
    longest_.own = gap;
  last_ = now;
  if (onTick_)
    onTick_();
}

}  // namespace halvane::bench
