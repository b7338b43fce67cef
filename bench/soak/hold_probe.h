#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace halvane::bench {

// A timer that ticks every millisecond on the GUI thread. The gap between two ticks is the time
// the thread spent on something else: one handler, one posted merge, one paint. The probe keeps
// the longest gap since the last Take, with the thread's own processor time within it (a gap
// far longer than its processor time is the machine's doing, not the window's).
class HoldProbe {
 public:
  struct Hold {
    double wallMs = 0;
    double cpuMs = 0;
  };

  // `onTick` runs at every tick, after the gap before it has been measured.
  explicit HoldProbe(std::function<void()> onTick);
  void Start();
  // The longest hold since the last Take (or Start), and a fresh start for the next one.
  Hold Take();

 private:
  void Tick();

  QTimer timer_;
  QElapsedTimer clock_;
  std::function<void()> onTick_;
  qint64 lastWallNs_ = 0;
  qint64 lastCpuNs_ = 0;
  Hold longest_;
};

}  // namespace halvane::bench
