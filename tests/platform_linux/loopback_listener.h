#pragma once
// Listening sockets on 127.0.0.1 for the tests, in this process or in a child of the test.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

#include "platform/linux/unique_fd.h"

namespace halvane::test_support {

// A TCP socket that listens on 127.0.0.1 at a port the system chose, closed with the object.
// `port` is 0 when it could not listen.
class LoopbackListener {
 public:
  LoopbackListener() {
    const int fd = fd_.get();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::listen(fd, 1) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
      port_ = ntohs(address.sin_port);
  }

  std::uint16_t port() const { return port_; }
  int fd() const { return fd_.get(); }  // to accept connections
  void Close() { fd_.reset(); }

 private:
  UniqueFd fd_{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  std::uint16_t port_ = 0;
};

// Forks a child that listens on 127.0.0.1, runs `prepare` (which may refuse), reports its port
// to the parent (0 when it could not listen or `prepare` refused), then runs `goOn`, which does
// not return. Gives the child's PID (-1 when it could not fork) and sets `port`.
inline pid_t ForkLoopbackListener(bool (*prepare)(), void (*goOn)(), std::uint16_t& port) {
  port = 0;
  int report[2];
  if (::pipe(report) != 0)
    return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    static const LoopbackListener listener;  // held until the child ends
    const std::uint16_t reported = prepare() ? listener.port() : 0;
    if (::write(report[1], &reported, sizeof reported) != sizeof reported)
      ::_exit(1);
    ::close(report[1]);
    goOn();
    ::_exit(1);
  }
  ::close(report[1]);
  std::uint16_t reported = 0;
  if (pid > 0 && ::read(report[0], &reported, sizeof reported) == sizeof reported)
    port = reported;
  ::close(report[0]);
  return pid;
}

}  // namespace halvane::test_support
