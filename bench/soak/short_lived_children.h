#pragma once
#include <sys/types.h>

#include <random>
#include <set>

namespace halvane::bench {

// Processes that come and go: each opens a bound UDP socket and a TCP listener on a loopback
// address, lives a random few milliseconds and exits. Each dies with its parent.
class ShortLivedChildren {
 public:
  ShortLivedChildren(int maxLifetimeMs, unsigned seed)
      : maxLifetimeMs_(maxLifetimeMs), random_(seed) {}
  ShortLivedChildren(const ShortLivedChildren&) = delete;
  ShortLivedChildren& operator=(const ShortLivedChildren&) = delete;
  ~ShortLivedChildren() { EndAll(); }

  // Starts `count` more; false when fork failed.
  bool Start(int count);
  // Collects those that have exited.
  void Reap();
  // Ends and collects every one still running.
  void EndAll();
  long Started() const { return started_; }

 private:
  std::set<pid_t> running_;
  int maxLifetimeMs_;
  std::mt19937 random_;
  long started_ = 0;
};

}  // namespace halvane::bench
