#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace halvane::bench {

// A timer that ticks every millisecond on the GUI thread. The gap between two ticks is the time
// the thread spent on something else: one handler, one posted merge, one paint. The scheduler's
// account of the thread (/proc/thread-self/schedstat) tells how much of a gap the thread spent
// waiting for a processor: on a busy machine that is the machine's doing, not the window's. The
// rest of the gap, the thread's own hold, is the time it ran or was blocked.
class HoldProbe {
 public:
  struct Hold {
    double wallMs = 0;  // the gap between two ticks
    double waitMs = 0;  // within it, runnable but waiting for a processor
    double cpuMs = 0;   // within it, running
    double OwnMs() const { return wallMs - waitMs; }
  };
  struct Longest {
    Hold wall;  // the longest gap
    Hold own;   // the gap with the longest own hold
  };

  // `onTick` runs at every tick, after the gap before it has been measured.
  explicit HoldProbe(std::function<void()> onTick);
  ~HoldProbe();
  HoldProbe(const HoldProbe&) = delete;
  HoldProbe& operator=(const HoldProbe&) = delete;

  // On the GUI thread.
  void Start();
  // The longest holds since the last Take (or Start), and a fresh start for the next ones.
  Longest Take();

 private:
  struct ThreadTimes {
    qint64 wallNs = 0;
    qint64 cpuNs = 0;
    qint64 waitNs = 0;
  };
  ThreadTimes Now() const;
  void Tick();

  QTimer timer_;
  QElapsedTimer clock_;
  std::function<void()> onTick_;
  int schedstat_ = -1;  // the GUI thread's /proc/thread-self/schedstat
  ThreadTimes last_;
  Longest longest_;
};

}  // namespace halvane::bench
