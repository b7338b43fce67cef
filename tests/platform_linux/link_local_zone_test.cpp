#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/linux_tables.h"
#include "snapshot/ipv6_text.h"

// A link-local endpoint carries its zone: in a network namespace of its own, a dummy (or virtual)
// interface with a link-local address, and a listener on it.

extern char** environ;

namespace halvane {
namespace {

constexpr const char* kInterface = "halvane0";

// Runs a program with the arguments given (never through a shell); true when it ended with 0.
bool Run(std::vector<std::string> arguments) {
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  int status = 0;
  return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In the child: the namespace, the interface, the listener, and what the tables say of it.
std::string ZoneSeenInANamespace() {
  if (::unshare(CLONE_NEWNET) != 0)
    return "skip: no network namespace of its own (" + std::string(strerror(errno)) + ")";
  // A dummy interface, or one end of a virtual pair where the kernel has no dummy driver.
  const bool made =
      Run({"ip", "link", "add", kInterface, "type", "dummy"}) ||
      Run({"ip", "link", "add", kInterface, "type", "veth", "peer", "name", "halvane1"});
  if (!made || !Run({"ip", "link", "set", kInterface, "up"}) ||
      !Run({"ip", "-6", "addr", "add", "fe80::1234/64", "dev", kInterface, "nodad"}))
    return "skip: no virtual interface with a link-local address (ip failed)";
  const int fd = ::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in6 address{};
  address.sin6_family = AF_INET6;
  ::inet_pton(AF_INET6, "fe80::1234", &address.sin6_addr);
  address.sin6_scope_id = ::if_nametoindex(kInterface);
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 1) != 0)
    return "skip: cannot listen on the link-local address";
  const RawTables tables = LinuxConnectionTables().ReadTables();
  for (const RawTcp6Row& row : tables.tcp6) {
    if (row.local.addr[0] != 0xfe)
      continue;
    const auto name = tables.interfaceNames.find(row.local.scope);
    return Ipv6Text(row.local.addr, row.local.scope,
                    name == tables.interfaceNames.end() ? "" : name->second);
  }
  return "no link-local row";
}

TEST(LinkLocalZoneTest, AListenerOnALinkLocalAddressShowsItsInterface) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root, to make a network namespace with a dummy interface";
  int answer[2];
  ASSERT_EQ(::pipe(answer), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(answer[0]);
    const std::string text = ZoneSeenInANamespace();
    const bool written =
        ::write(answer[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::_exit(written ? 0 : 1);
  }
  ::close(answer[1]);
  std::string text;
  char chunk[256];
  for (ssize_t got; (got = ::read(answer[0], chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(got));
  ::close(answer[0]);
  ::waitpid(pid, nullptr, 0);
  if (text.rfind("skip: ", 0) == 0)
    GTEST_SKIP() << text.substr(6);
  EXPECT_EQ(text, std::string("fe80::1234%") + kInterface);
}

}  // namespace
}  // namespace halvane
