#pragma once
#include <sys/types.h>

#include <map>

namespace halvane::bench {

// The time this process's other threads (the reading thread, Qt's pooled workers) spent
// runnable but waiting for a processor, from the scheduler's account of each
// (/proc/self/task/<tid>/schedstat). A GUI thread that waits for one of them (a join, the
// semaphore of Qt's multithreaded painting) waits for the machine while that thread waits
// for a processor.
class OtherThreadWaits {
 public:
  // `self` is the thread left out: the calling GUI thread.
  explicit OtherThreadWaits(pid_t self) : self_(self) {}

  // The wait the other threads added since the last call, in nanoseconds. A thread that began
  // since counts from its start; the last stretch of one that ended since is lost.
  long long Added();

 private:
  pid_t self_;
  std::map<pid_t, long long> last_;  // each thread's run-queue wait at the last call
};

// The second field of a schedstat file: nanoseconds runnable on a run queue, not running.
// 0 when it cannot be read.
long long RunQueueWaitNs(const char* schedstatPath);

}  // namespace halvane::bench
