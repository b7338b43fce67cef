/*
 * Reads run-queue wait times from the kernel's per-thread schedstat files. RunQueueWaitNs returns
 * a file's second field and 0 when the file is unreadable. OtherThreadWaits::Added sums how long
 * each other thread of the process waited since the previous call, then keeps the new readings for
 * the next call.
 */
#include "soak/thread_waits.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace halvane::bench {

long long RunQueueWaitNs(const char* schedstatPath) {
  const int fd = open(schedstatPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  char text[128];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0)
    return 0;
  text[n] = '\0';
  long long running = 0;
  long long waiting = 0;
  // schedstat's first field is time spent running and the second is time spent waiting on a run
  // queue, both in nanoseconds.
  return std::sscanf(text, "%lld %lld", &running, &waiting) == 2 ? waiting : 0;
}

long long OtherThreadWaits::Added() {
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr)
    return 0;
  std::map<pid_t, long long> now;
  long long added = 0;
  while (const dirent* entry = readdir(dir)) {
    // atol turns "." and ".." into 0, so the tid test skips them along with the calling thread
    // itself.
    const pid_t tid = static_cast<pid_t>(std::atol(entry->d_name));
    if (tid <= 0 || tid == self_)
      continue;
    const std::string path = std::string("/proc/self/task/") + entry->d_name + "/schedstat";
    const long long wait = RunQueueWaitNs(path.c_str());
    const auto before = last_.find(tid);
    // A thread not seen before counts its whole wait, and a reading lower than the last one adds
    // nothing.
    added += std::max(0LL, wait - (before == last_.end() ? 0 : before->second));
    now.emplace(tid, wait);
  }
  closedir(dir);
  // Threads that have exited drop out here, because only this call's readings are kept.
  last_.swap(now);
  return added;
}

}  // namespace halvane::bench
