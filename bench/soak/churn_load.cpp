#include "soak/churn_load.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "loadgen/loopback_sockets.h"

namespace halvane::bench {
namespace {

constexpr int kListeners = 8;
constexpr int kBacklog = 1024;
constexpr long kGracefulEvery = 20;

// A close that sends a reset: the socket leaves no TIME_WAIT behind.
void CloseWithReset(int fd) {
  ResetOnClose(fd);
  close(fd);
}

}  // namespace

ChurnLoad::~ChurnLoad() {
  for (const Connection& c : open_) {
    CloseWithReset(c.client);
    CloseWithReset(c.server);
  }
  for (const Connection& c : halfClosed_) {
    CloseWithReset(c.client);
    CloseWithReset(c.server);
  }
  for (int fd : udp_)
    close(fd);
  for (const Listener& listener : listeners_)
    close(listener.fd);
}

std::string ChurnLoad::Open(long connections, long udp) {
  for (int host = 1; host <= kListeners; ++host)
    if (std::string error = OpenListener(host); !error.empty())
      return error;
  for (long i = 0; i < connections; ++i)
    if (std::string error = OpenConnection(); !error.empty())
      return error;
  for (long i = 0; i < udp; ++i)
    if (std::string error = OpenUdp(); !error.empty())
      return error;
  return "";
}

std::string ChurnLoad::Replace(long replaced) {
  CloseHalfClosed();
  HalfClose(replaced);
  for (long i = 0; i < replaced; ++i)
    if (std::string error = OpenConnection(); !error.empty())
      return error;
  return ReplaceUdp(std::max(1L, replaced / 10));
}

// A listener on a port the kernel picks, so nothing else on the machine is in the way.
std::string ChurnLoad::OpenListener(int host) {
  Listener& listener = listeners_.emplace_back();
  listener.address = LoopbackAddress(host);
  return ListenOnLoopback(listener.address, kBacklog, listener.fd, listener.port);
}

// One connection to a random listener, accepted at once: nothing else connects to these
// listeners, so the next accepted socket is this connection's server end.
std::string ChurnLoad::OpenConnection() {
  const Listener& listener = listeners_[RandomIndex(listeners_.size())];
  Connection c;
  c.client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (c.client < 0)
    return Failure("socket");
  const int on = 1;
  setsockopt(c.client, IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
  const sockaddr_in local = SocketAddress(listener.address, 0);
  const sockaddr_in remote = SocketAddress(listener.address, listener.port);
  if (bind(c.client, AsGeneric(local), sizeof local) != 0) {
    close(c.client);
    return Failure("bind client");
  }
  while (connect(c.client, AsGeneric(remote), sizeof remote) != 0) {
    if (errno != EINTR) {
      close(c.client);
      return Failure("connect");
    }
  }
  while ((c.server = accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC)) < 0) {
    if (errno != EINTR) {
      CloseWithReset(c.client);
      return Failure("accept");
    }
  }
  open_.push_back(c);
  return "";
}

std::string ChurnLoad::OpenUdp() {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return Failure("socket");
  const int host = 1 + static_cast<int>(RandomIndex(kListeners));
  const sockaddr_in local = SocketAddress(LoopbackAddress(host), 0);
  if (bind(fd, AsGeneric(local), sizeof local) != 0) {
    close(fd);
    return Failure("bind udp");
  }
  udp_.push_back(fd);
  return "";
}

// The client ends send their FIN: FIN_WAIT2 on one side, CLOSE_WAIT on the other, until the
// next round closes them.
void ChurnLoad::HalfClose(long count) {
  for (long i = 0; i < count && !open_.empty(); ++i) {
    const std::size_t at = RandomIndex(open_.size());
    shutdown(open_[at].client, SHUT_WR);
    halfClosed_.push_back(open_[at]);
    open_[at] = open_.back();
    open_.pop_back();
  }
}

void ChurnLoad::CloseHalfClosed() {
  for (const Connection& c : halfClosed_) {
    if (++closedCount_ % kGracefulEvery == 0) {
      // The server's FIN answers the client's: the client end passes into TIME_WAIT.
      close(c.server);
      close(c.client);
    } else {
      CloseWithReset(c.client);
      CloseWithReset(c.server);
    }
  }
  halfClosed_.clear();
}

std::string ChurnLoad::ReplaceUdp(long count) {
  for (long i = 0; i < count && !udp_.empty(); ++i) {
    const std::size_t at = RandomIndex(udp_.size());
    close(udp_[at]);
    udp_[at] = udp_.back();
    udp_.pop_back();
    if (std::string error = OpenUdp(); !error.empty())
      return error;
  }
  return "";
}

std::size_t ChurnLoad::RandomIndex(std::size_t size) {
  return std::uniform_int_distribution<std::size_t>(0, size - 1)(random_);
}

}  // namespace halvane::bench
