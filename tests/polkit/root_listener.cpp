// Listens on 127.0.0.1 (port from the first argument, 0 = any), prints the port, and waits to be
// ended: the root-owned server of the end-to-end test. With --connected it also connects to
// itself, prints the connecting end's port on a second line, and waits on the accepted end: when
// the connection is reset it prints "reset".
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Connects to the listener and prints the connecting end's port; the accepted end, or -1.
int ConnectToSelf(int listener, const sockaddr_in& address) {
  const int client = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (client < 0 ||
      ::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(client, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    return -1;
  std::printf("%u\n", ntohs(local.sin_port));
  std::fflush(stdout);
  return ::accept(listener, nullptr, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(argc > 1 ? std::atoi(argv[1]) : 0));
  socklen_t length = sizeof address;
  if (listener < 0 ||
      ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener, 4) != 0 ||
      ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return 1;
  std::printf("%u\n", ntohs(address.sin_port));
  std::fflush(stdout);
  if (argc > 2 && std::strcmp(argv[2], "--connected") == 0) {
    const int accepted = ConnectToSelf(listener, address);
    if (accepted < 0)
      return 1;
    char byte = 0;
    if (::recv(accepted, &byte, 1, 0) < 0 && errno == ECONNRESET) {
      std::printf("reset\n");
      std::fflush(stdout);
    }
  }
  for (;;)
    ::pause();
}
