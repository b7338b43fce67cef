/*
 * Measures each gap between 1 ms timer ticks as wall time, the GUI thread's processor time and its
 * run-queue wait, then splits the gap into the machine's part and the rest. Start sets the
 * baselines before ticking begins, and Take hands out the longest gaps and resets them.
 */
#include "soak/hold_probe.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <utility>

namespace halvane::bench {
namespace {

qint64 ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  // Seconds are scaled to nanoseconds so they can be added to tv_nsec.
  return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double Ms(qint64 ns) {
  return static_cast<double>(ns) / 1e6;
}

}  // namespace

// others_ is given the GUI thread's id so that thread's own waits are not counted a second time
// among the others.
HoldProbe::HoldProbe(std::function<void()> onTick) : onTick_(std::move(onTick)), others_(gettid()) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(1);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void HoldProbe::Start() {
  clock_.start();
  last_ = Now();
  // Refreshes the other threads' baselines so the first tick counts only waits since Start.
  others_.Added();
  longest_ = {};
  timer_.start();
}

HoldProbe::Longest HoldProbe::Take() {
  return std::exchange(longest_, Longest{});
}

HoldProbe::ThreadTimes HoldProbe::Now() const {
  return {clock_.nsecsElapsed(), ThreadCpuNs(), RunQueueWaitNs("/proc/thread-self/schedstat")};
}

void HoldProbe::Tick() {
  const ThreadTimes now = Now();
  const qint64 wall = now.wallNs - last_.wallNs;
  const qint64 wait = now.waitNs - last_.waitNs;
  const qint64 cpu = now.cpuNs - last_.cpuNs;
  // Blocked: neither running nor waiting for a processor itself.
  const qint64 blocked = std::max<qint64>(0, wall - wait - cpu);
  const qint64 othersWait = others_.Added();
  // For example, wall 12, cpu 3 and wait 1 give blocked 8. If the other threads waited 5, the
  // machine's part is 1 + min(8, 5) = 6 and the own hold is 6 ms.
  const Hold gap{Ms(wall), Ms(wait + std::min<qint64>(blocked, othersWait)), Ms(cpu)};
  if (gap.wallMs > longest_.wall.wallMs)
    longest_.wall = gap;
  if (gap.OwnMs() > longest_.own.OwnMs())
    longest_.own = gap;
  last_ = now;
  if (onTick_)
    onTick_();
}

}  // namespace halvane::bench
