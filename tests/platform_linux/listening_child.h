#pragma once
// A child process of the test that holds a listening socket on 127.0.0.1.
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>

#include "platform_linux/loopback_listener.h"

namespace halvane::test_support {

// A child of the test that listens on 127.0.0.1 and waits to be ended. It runs this test
// program, so its program file is ours.
class ListeningChild {
 public:
  ListeningChild() : pid_(ForkLoopbackListener(Listens, WaitToBeEnded, port_)) {}

  ~ListeningChild() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      Reap();
    }
  }
  ListeningChild(const ListeningChild&) = delete;
  ListeningChild& operator=(const ListeningChild&) = delete;

  std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }
  std::uint16_t port() const { return port_; }

  // True when the child has ended (it stays a zombie until reaped).
  bool HasEnded() const {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == pid_;
  }

  // Waits for the end; the signal that ended the child, or 0.
  int Reap() {
    int status = 0;
    if (::waitpid(pid_, &status, 0) != pid_)
      return 0;
    reaped_ = true;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

 private:
  static bool Listens() { return true; }
  static void WaitToBeEnded() {
    for (;;)
      ::pause();
  }

  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
  bool reaped_ = false;
};

}  // namespace halvane::test_support
