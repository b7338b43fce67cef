#pragma once
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

#include "soak/thread_waits.h"

namespace halvane::bench {

// A timer that ticks every millisecond on the GUI thread. The gap between two ticks is the time
// the thread spent on something else: one handler, one posted merge, one paint. The scheduler's
// account of the threads tells how much of a gap was the machine's doing: the time the GUI
// thread waited for a processor, and the time it was blocked while the process's other threads
// (which it may have been waiting for: a join, Qt's multithreaded painting) waited for one.
// The rest of the gap, the own hold, is the window's: the thread ran, or waited for work done
// or a lock held.
class HoldProbe {
 public:
  struct Hold {
    double wallMs = 0;     // the gap between two ticks
    double machineMs = 0;  // within it, waiting for a processor, as above
    double cpuMs = 0;      // within it, the GUI thread running
    double OwnMs() const { return wallMs - machineMs; }
  };
  struct Longest {
    Hold wall;  // the longest gap
    Hold own;   // the gap with the longest own hold
  };

  // Made on the GUI thread. `onTick` runs at every tick, after the gap before it has been
  // measured.
  explicit HoldProbe(std::function<void()> onTick);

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
  OtherThreadWaits others_;
  ThreadTimes last_;
  Longest longest_;
};

}  // namespace halvane::bench
