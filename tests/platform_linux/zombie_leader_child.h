#pragma once
// A child process of the test whose main thread has exited while another thread runs on.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <pthread.h>
#include <sys/socket.h>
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

namespace halvane::test_support {

// A child of the test that listens on 127.0.0.1, starts a second thread and then ends its main
// thread alone (the exit system call, not exit_group). The main thread stays a zombie, with an
// empty descriptor directory, until the whole process ends; the listener lives on in the
// descriptors the other thread shares. The destructor kills and reaps the whole process.
class ZombieLeaderChild {
 public:
  ZombieLeaderChild() {
    int report[2];
    if (::pipe(report) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(report[0]);
      RunChild(report[1]);
    }
    ::close(report[1]);
    std::uint16_t port = 0;
    if (pid_ > 0 && ::read(report[0], &port, sizeof port) == sizeof port)
      port_ = port;
    ::close(report[0]);
    leaderIsZombie_ = pid_ > 0 && port_ != 0 && WaitForZombieLeader();
  }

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

  [[noreturn]] static void RunChild(int reportFd) {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    std::uint16_t port = 0;
    pthread_t thread;
    if (listener >= 0 &&
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(listener, 1) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        ::pthread_create(&thread, nullptr, BlockForever, nullptr) == 0)
      port = ntohs(address.sin_port);
    if (::write(reportFd, &port, sizeof port) != sizeof port)
      ::_exit(1);
    ::close(reportFd);
    ::syscall(SYS_exit, 0);
    ::_exit(1);  // not reached: the main thread has ended
  }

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

  pid_t pid_ = -1;
  std::uint16_t port_ = 0;
  bool leaderIsZombie_ = false;
};

}  // namespace halvane::test_support
