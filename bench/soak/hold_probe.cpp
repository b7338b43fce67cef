#include "soak/hold_probe.h"

#include <ctime>
#include <utility>

namespace halvane::bench {
namespace {

qint64 ThreadCpuNs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<qint64>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

HoldProbe::HoldProbe(std::function<void()> onTick) : onTick_(std::move(onTick)) {
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(1);
  QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void HoldProbe::Start() {
  clock_.start();
  lastWallNs_ = 0;
  lastCpuNs_ = ThreadCpuNs();
  longest_ = {};
  timer_.start();
}

HoldProbe::Hold HoldProbe::Take() {
  return std::exchange(longest_, Hold{});
}

void HoldProbe::Tick() {
  const qint64 wallNs = clock_.nsecsElapsed();
  const qint64 cpuNs = ThreadCpuNs();
  const double wallMs = static_cast<double>(wallNs - lastWallNs_) / 1e6;
  if (wallMs > longest_.wallMs)
    longest_ = {wallMs, static_cast<double>(cpuNs - lastCpuNs_) / 1e6};
  lastWallNs_ = wallNs;
  lastCpuNs_ = cpuNs;
  if (onTick_)
    onTick_();
}

}  // namespace halvane::bench
