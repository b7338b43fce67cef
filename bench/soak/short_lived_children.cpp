#include "soak/short_lived_children.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "loadgen/loopback_sockets.h"
#include "loadgen/wake_signals.h"

namespace halvane::bench {
namespace {

constexpr int kMinLifetimeMs = 10;

// A socket of `type` bound to 127.0.0.<host> on a port the kernel picks; -1 on failure.
int BoundSocket(int type, int host) {
  const int fd = socket(AF_INET, type, 0);
  if (fd < 0)
    return -1;
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = LoopbackAddress(host);
  bind(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
  return fd;
}

[[noreturn]] void RunChild(pid_t parent, int lifetimeMs, int host) {
  // The getppid comparison covers a parent that died before prctl, when no SIGKILL would arrive.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != parent)
    std::_Exit(0);
  ResetWakeSignals();
  // None of the parent's thousands of sockets: this process owns only its own two.
  close_range(STDERR_FILENO + 1, ~0U, 0);
  BoundSocket(SOCK_DGRAM, host);
  listen(BoundSocket(SOCK_STREAM, host), 16);
  // For example, 1250 ms becomes {1 s, 250000000 ns}.
  const timespec lifetime{lifetimeMs / 1000, (lifetimeMs % 1000) * 1000000L};
  nanosleep(&lifetime, nullptr);
  std::_Exit(0);
}

}  // namespace

bool ShortLivedChildren::Start(int count) {
  const pid_t parent = getpid();
  // Lifetime and host are drawn in the parent before each fork, so random_ advances with every
  // child and the sequence follows from the seed.
  std::uniform_int_distribution<int> lifetime(kMinLifetimeMs, maxLifetimeMs_);
  std::uniform_int_distribution<int> host(1, 8);
  for (int i = 0; i < count; ++i) {
    const int lifetimeMs = lifetime(random_);
    const int hostNumber = host(random_);
    const pid_t pid = fork();
    if (pid == 0)
      RunChild(parent, lifetimeMs, hostNumber);
    if (pid < 0)
      return false;
    running_.insert(pid);
    ++started_;
  }
  return true;
}

void ShortLivedChildren::Reap() {
  // waitpid(-1) collects any exited child of this process, not only these; erase ignores pids not
  // in the set.
  for (pid_t pid; (pid = waitpid(-1, nullptr, WNOHANG)) > 0;)
    running_.erase(pid);
}

void ShortLivedChildren::EndAll() {
  // Signals every child before waiting for any, so they end together rather than one at a time.
  for (pid_t pid : running_)
    kill(pid, SIGKILL);
  for (pid_t pid : running_)
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  running_.clear();
}

}  // namespace halvane::bench
