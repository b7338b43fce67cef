/*
 * Opens and holds one worker's sockets on loopback addresses: listeners on ports the kernel picks,
 * both ends of each TCP connection, and bound UDP sockets. Open starts with the listeners, because
 * connections need their ports. OpenConnections connects in batches and then accepts exactly what
 * it queued on each listener, keeping both ends. Every descriptor is stored in sockets_ or
 * listeners_ as soon as it exists, so the destructor closes them all, even after a failure part
 * way through.
 */
#include "loadgen/loopback_sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace halvane::bench {
namespace {

constexpr int kBacklog = 4096;
// Connections made before their server ends are accepted; well inside the backlog.
constexpr long kBatchPerListener = 256;

}  // namespace

std::string Failure(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

sockaddr_in SocketAddress(std::uint32_t address, std::uint16_t port) {
  // No byte swapping happens here: the caller passes the address and port already in network
  // order.
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = address;
  sa.sin_port = port;
  return sa;
}

std::string ListenOnLoopback(std::uint32_t address, int backlog, int& fd, std::uint16_t& port) {
  // fd gets the result directly, so it holds -1 when socket fails.
  fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return Failure("socket");
  sockaddr_in sa = SocketAddress(address, 0);
  if (bind(fd, AsGeneric(sa), sizeof sa) != 0)
    return Failure("bind listener");
  if (listen(fd, backlog) != 0)
    return Failure("listen");
  socklen_t size = sizeof sa;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &size) != 0)
    return Failure("getsockname");
  port = sa.sin_port;
  return "";
}

void ResetOnClose(int fd) {
  // Linger switched on with a zero timeout is what turns close into a reset.
  const linger abort{1, 0};
  setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
}

long RaiseOpenFileLimit() {
  rlimit limit{};
  // 1024 is assumed when the limit cannot be read.
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 1024;
  limit.rlim_cur = limit.rlim_max;
  // The result of setrlimit is ignored; the second getrlimit reports whatever limit is actually in
  // force.
  setrlimit(RLIMIT_NOFILE, &limit);
  getrlimit(RLIMIT_NOFILE, &limit);
  return static_cast<long>(limit.rlim_cur);
}

std::uint32_t LoopbackAddress(int host) {
  return htonl((127u << 24) | static_cast<std::uint32_t>(host & 0xff));
}

LoopbackLoad::~LoopbackLoad() {
  for (int fd : sockets_)
    close(fd);
  for (const Listener& listener : listeners_)
    close(listener.fd);
}

std::string LoopbackLoad::Open(const WorkerShare& share) {
  std::string error = OpenListeners();
  if (error.empty() && share.tcp > 0)
    error = OpenConnections(share.tcp);
  if (error.empty() && share.udp > 0)
    error = OpenUdp(share.udp);
  return error;
}

// Listeners on ports the kernel picks, so nothing else on the machine is in the way.
std::string LoopbackLoad::OpenListeners() {
  for (int i = 0; i < listenerCount_; ++i) {
    Listener& listener = listeners_.emplace_back();
    // Listener indexes continue from worker to worker and wrap over the addresses. With 8
    // listeners and 8 addresses, worker 1 uses indexes 8 to 15, which are hosts 1 to 8.
    listener.address = LoopbackAddress(HostOf(static_cast<long>(worker_) * listenerCount_ + i));
    if (std::string failure =
            ListenOnLoopback(listener.address, kBacklog, listener.fd, listener.port);
        !failure.empty())
      return failure;
  }
  return "";
}

std::string LoopbackLoad::OpenConnections(long count) {
  const long listeners = static_cast<long>(listeners_.size());
  for (long opened = 0; opened < count;) {
    // Each batch holds at most 256 connections per listener; pending counts what each listener
    // received so AcceptPending takes exactly that many.
    const long batch = std::min(count - opened, kBatchPerListener * listeners);
    std::vector<long> pending(listeners_.size(), 0);
    for (long i = 0; i < batch; ++i) {
      // Connections go round-robin over the listeners, continuing across batches.
      const std::size_t target = static_cast<std::size_t>((opened + i) % listeners);
      if (std::string error = ConnectOne(listeners_[target]); !error.empty())
        return error;
      ++pending[target];
    }
    for (std::size_t j = 0; j < listeners_.size(); ++j)
      if (std::string error = AcceptPending(listeners_[j], pending[j]); !error.empty())
        return error;
    opened += batch;
  }
  return "";
}

// The client end, bound to the listener's own loopback address so the connection never
// leaves 127.0.0.0/8; the port is chosen at connect time, shared across destinations.
std::string LoopbackLoad::ConnectOne(const Listener& listener) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return Failure("socket");
  // Stored before bind and connect, so a socket whose setup fails is still closed by the
  // destructor.
  sockets_.push_back(fd);
  const int on = 1;
  setsockopt(fd, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
  const sockaddr_in local = SocketAddress(listener.address, 0);
  if (bind(fd, AsGeneric(local), sizeof local) != 0)
    return Failure("bind client");
  const sockaddr_in remote = SocketAddress(listener.address, listener.port);
  while (connect(fd, AsGeneric(remote), sizeof remote) != 0)
    if (errno != EINTR)
      return Failure("connect");
  ResetOnClose(fd);
  return "";
}

std::string LoopbackLoad::AcceptPending(const Listener& listener, long pending) {
  for (long i = 0; i < pending; ++i) {
    const int fd = accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR) {
        // Undo the count so that the same accept is tried again after the interruption.
        --i;
        continue;
      }
      return Failure("accept");
    }
    sockets_.push_back(fd);
    ResetOnClose(fd);
  }
  return "";
}

std::string LoopbackLoad::OpenUdp(long count) {
  for (long i = 0; i < count; ++i) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
      return Failure("socket");
    sockets_.push_back(fd);
    // UDP sockets cycle over the addresses starting at this worker's offset; port 0 lets the
    // kernel pick a free port.
    const sockaddr_in local = SocketAddress(LoopbackAddress(HostOf(i + worker_)), 0);
    if (bind(fd, AsGeneric(local), sizeof local) != 0)
      return Failure("bind udp");
  }
  return "";
}

}  // namespace halvane::bench
