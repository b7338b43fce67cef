#pragma once
// A child process of the test whose main thread has exited while another thread runs on.
#include <pthread.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform_linux/loopback_listener.h"

namespace halvane::test_support {

// A child of the test that listens on 127.0.0.1, starts a second thread and then ends its main
// thread alone (the exit system call, not exit_group). The main thread stays a zombie, with an
// empty descriptor directory, until the whole process ends; the listener lives on in the
// descriptors the other thread shares. The destructor kills and reaps the whole process.
class ZombieLeaderChild {
 public:
  ZombieLeaderChild()
      : pid_(ForkLoopbackListener(StartsSecondThread, EndMainThreadAlone, port_)),
        leaderIsZombie_(pid_ > 0 && port_ != 0 && WaitForZombieLeader()) {}

  ~ZombieLeaderChild() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ZombieLeaderChild(const ZombieLeaderChild&) = delete;
  ZombieLeaderChild& operator=(const ZombieLeaderChild&) = delete;

  std::uint32_t pid() const { return static_cast<std::uint32_t>(pid_); }
  std::uint16_t port() const { return port_; }
  // Whether the child got as far as a listener and a main thread that has exited.
  bool ready() const { return leaderIsZombie_; }

 private:
  static void* BlockForever(void*) {
    for (;;)
      ::pause();
  }

  static bool StartsSecondThread() {
    pthread_t thread;
    return ::pthread_create(&thread, nullptr, BlockForever, nullptr) == 0;
  }
  static void EndMainThreadAlone() { ::syscall(SYS_exit, 0); }

  // The state letter of /proc/<pid>/stat, the field after the command name.
  char LeaderState() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    std::ostringstream text;
    text << in.rdbuf();
    const std::string stat = text.str();
    const std::size_t commEnd = stat.rfind(')');
    return commEnd == std::string::npos || commEnd + 2 >= stat.size() ? '?' : stat[commEnd + 2];
  }

  bool WaitForZombieLeader() const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      if (LeaderState() == 'Z')
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  std::uint16_t port_ = 0;
  pid_t pid_ = -1;
  bool leaderIsZombie_ = false;
};

}  // namespace halvane::test_support
