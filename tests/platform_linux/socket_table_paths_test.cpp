// The two ways of reading the socket tables, the BPF iterators and the sock_diag dumps, give the
// same rows for live sockets this test opens on the loopback addresses: IPv4 and IPv6, TCP
// (listening, connected with traffic, time-wait) and UDP (bound, dual-stack, connected).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/linux/linux_tables.h"
#include "platform/linux/netlink_diag.h"
#include "platform/linux/socket_table_records.h"
#include "platform/linux/socket_table_source.h"
#include "platform/linux/unique_fd.h"
#include "platform_linux/socket_test_support.h"

namespace halvane {
namespace {

constexpr int kTimeWait = 6;

// An address of either family with its port.
struct Place {
  sockaddr_storage storage{};
  socklen_t length = 0;
};

Place PlaceOf(int family, const char* text, std::uint16_t port) {
  Place place;
  if (family == AF_INET) {
    auto* in = reinterpret_cast<sockaddr_in*>(&place.storage);
    in->sin_family = AF_INET;
    in->sin_port = htons(port);
    ::inet_pton(AF_INET, text, &in->sin_addr);
    place.length = sizeof *in;
  } else {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&place.storage);
    in6->sin6_family = AF_INET6;
    in6->sin6_port = htons(port);
    ::inet_pton(AF_INET6, text, &in6->sin6_addr);
    place.length = sizeof *in6;
  }
  return place;
}

std::uint64_t InodeOf(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? status.st_ino : 0;
}

std::uint16_t PortOf(int fd) {
  sockaddr_storage storage{};
  socklen_t length = sizeof storage;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0)
    return 0;
  const auto* in = reinterpret_cast<const sockaddr_in*>(&storage);  // port at the same place
  return ntohs(in->sin_port);
}

// The sockets of the test, and the ports they were bound or connected from.
class LoopbackSockets {
 public:
  // A socket bound to `address` at a port the system chose; IPv6 ones only IPv6 unless
  // `dualStack`.
  int Bound(int family, int type, const char* address, bool dualStack = false) {
    UniqueFd& fd = fds_.emplace_back(::socket(family, type | SOCK_CLOEXEC, 0));
    if (family == AF_INET6) {
      const int v6only = dualStack ? 0 : 1;
      ::setsockopt(fd.get(), IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only);
    }
    const Place place = PlaceOf(family, address, 0);
    EXPECT_EQ(::bind(fd.get(), reinterpret_cast<const sockaddr*>(&place.storage), place.length), 0);
    Keep(fd.get());
    return fd.get();
  }

  int Listening(int family, const char* address, bool dualStack = false) {
    const int fd = Bound(family, SOCK_STREAM, address, dualStack);
    EXPECT_EQ(::listen(fd, 8), 0);
    return fd;
  }

  // A socket of `family` connected to `address` at the port `to` is bound to.
  int ConnectedTo(int family, int type, const char* address, int to) {
    UniqueFd& fd = fds_.emplace_back(::socket(family, type | SOCK_CLOEXEC, 0));
    const Place place = PlaceOf(family, address, PortOf(to));
    EXPECT_EQ(::connect(fd.get(), reinterpret_cast<const sockaddr*>(&place.storage), place.length),
              0);
    Keep(fd.get());
    return fd.get();
  }

  int Accepted(int listener) {
    const int fd = fds_.emplace_back(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)).get();
    inodes_.insert(InodeOf(fd));
    return fd;
  }

  void Close(int fd) {
    for (UniqueFd& owned : fds_)
      if (owned.get() == fd)
        owned.reset();
  }

  // Both ends are the test's (or there is no remote end): other programs' sockets on the same
  // machine, which come and go between two reads, are left out even when one port is the same.
  bool Ours(std::uint16_t localPort, std::uint16_t remotePort) const {
    return ports_.contains(localPort) && (remotePort == 0 || ports_.contains(remotePort));
  }
  // A socket with a file is the test's own when it is one of the test's files: another
  // program's socket may be bound to one of the test's ports on another address. One without
  // (time-wait) has both ends.
  bool Ours(const SocketEntry& e) const {
    return e.inode != 0 ? inodes_.contains(e.inode) : Ours(e.localPort, e.remotePort);
  }

 private:
  void Keep(int fd) {
    ports_.insert(PortOf(fd));
    inodes_.insert(InodeOf(fd));
  }

  std::vector<UniqueFd> fds_;
  std::set<std::uint16_t> ports_;
  std::set<std::uint64_t> inodes_;
};

// Sends `size` bytes from one connected socket to the other and reads them there.
void Carry(int from, int to, std::size_t size) {
  const std::vector<char> data(size, 'x');
  ASSERT_EQ(::send(from, data.data(), size, 0), static_cast<ssize_t>(size));
  std::vector<char> received(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t part = ::recv(to, received.data() + got, size - got, 0);
    ASSERT_GT(part, 0);
    got += static_cast<std::size_t>(part);
  }
}

// The loopback sockets of every kind the tables list.
void OpenSockets(LoopbackSockets& sockets) {
  for (const auto& [family, address] : {std::pair{AF_INET, "127.0.0.1"}, {AF_INET6, "::1"}}) {
    const int listener = sockets.Listening(family, address);
    const int client = sockets.ConnectedTo(family, SOCK_STREAM, address, listener);
    const int server = sockets.Accepted(listener);
    Carry(client, server, 1000);
    Carry(server, client, 300);
    // The side that closes first waits in time-wait.
    const int closing = sockets.ConnectedTo(family, SOCK_STREAM, address, listener);
    const int peer = sockets.Accepted(listener);
    sockets.Close(closing);
    sockets.Close(peer);
    const int udp = sockets.Bound(family, SOCK_DGRAM, address);
    sockets.ConnectedTo(family, SOCK_DGRAM, address, udp);
  }
  // An IPv6 listener on an IPv4-mapped address, and a connection an IPv4 client made to it.
  const int mapped = sockets.Listening(AF_INET6, "::ffff:127.0.0.1", true);
  sockets.ConnectedTo(AF_INET, SOCK_STREAM, "127.0.0.1", mapped);
  sockets.Accepted(mapped);
  // A dual-stack UDP socket: an IPv4 and an IPv6 endpoint.
  sockets.Bound(AF_INET6, SOCK_DGRAM, "::", true);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the closes and acks settle
}

auto KeyOf(const SocketEntry& e) {
  return std::tie(e.ipv6, e.localAddr, e.localAddr6, e.localPort, e.remoteAddr, e.remoteAddr6,
                  e.remotePort, e.linuxState, e.inode);
}

std::vector<SocketEntry> OursSorted(std::vector<SocketEntry> entries,
                                    const LoopbackSockets& sockets) {
  std::erase_if(entries, [&](const SocketEntry& e) { return !sockets.Ours(e); });
  std::sort(entries.begin(), entries.end(),
            [](const SocketEntry& a, const SocketEntry& b) { return KeyOf(a) < KeyOf(b); });
  return entries;
}

std::vector<SocketEntry> DumpedUdp() {
  std::vector<SocketEntry> udp =
      DumpSockets(AF_INET, IPPROTO_UDP).value_or(std::vector<SocketEntry>{});
  std::vector<SocketEntry> udp6 =
      DumpSockets(AF_INET6, IPPROTO_UDP).value_or(std::vector<SocketEntry>{});
  udp.insert(udp.end(), udp6.begin(), udp6.end());
  return udp;
}

class SocketTablePathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!iterators_.Prepare())
      GTEST_SKIP() << "the BPF iterators cannot be loaded: " << iterators_.FallbackReason();
    OpenSockets(sockets_);
  }

  SocketTableSource iterators_{true};
  LoopbackSockets sockets_;
};

TEST_F(SocketTablePathsTest, TcpEndpointsMatchTheDump) {
  const std::optional<SocketsByFamily> iterated = iterators_.Read(SocketTable::kTcp, true);
  ASSERT_TRUE(iterated) << iterators_.FallbackReason();
  const std::optional<std::vector<SocketEntry>> dumped =
      DumpTcpSocketsOfBothFamilies(DiagExtras::kTcpInfo);
  ASSERT_TRUE(dumped);
  const std::vector<SocketEntry> ours = OursSorted(Ipv4SocketsFirst(*iterated), sockets_);
  EXPECT_EQ(ours, OursSorted(*dumped, sockets_));
  // Every kind came through: listeners, connections with their traffic, time-wait sockets: in
  // each family a listener, both ends of a connection and a time-wait end; the mapped listener
  // and both ends of its connection.
  EXPECT_EQ(ours.size(), 11U);
  EXPECT_TRUE(std::any_of(ours.begin(), ours.end(),
                          [](const SocketEntry& e) { return e.linuxState == kTimeWait; }));
  EXPECT_TRUE(std::any_of(ours.begin(), ours.end(), [](const SocketEntry& e) {
    // What the client sent, and the server's answer (the sent count takes in the SYN).
    return e.bytes && e.bytes->sent >= 1000 && e.bytes->received == 300;
  }));
}

TEST_F(SocketTablePathsTest, UdpEndpointsMatchTheDump) {
  const std::optional<SocketsByFamily> iterated = iterators_.Read(SocketTable::kUdp, true);
  ASSERT_TRUE(iterated) << iterators_.FallbackReason();
  const std::vector<SocketEntry> ours = OursSorted(Ipv4SocketsFirst(*iterated), sockets_);
  EXPECT_EQ(ours, OursSorted(DumpedUdp(), sockets_));
  EXPECT_EQ(ours.size(), 6U);  // two bound, two connected, the dual-stack one twice
}

// Byte counts as a value rows can be ordered by.
std::tuple<bool, std::uint64_t, std::uint64_t> CountsOf(const std::optional<TcpByteCounts>& b) {
  return {b.has_value(), b ? b->sent : 0, b ? b->received : 0};
}

// A raw row's fields, to compare and order rows by.
auto FieldsOf(const RawTcpRow& r) {
  return std::make_tuple(r.state, r.localAddr, r.localPort, r.remoteAddr, r.remotePort, r.pid,
                         r.ownerUnreadable, r.ownerUid, CountsOf(r.bytes));
}
auto FieldsOf(const RawUdpRow& r) {
  return std::make_tuple(r.localAddr, r.localPort, r.pid, r.ownerUnreadable, r.ownerUid);
}
auto FieldsOf(const RawTcp6Row& r) {
  return std::make_tuple(r.state, r.local.addr, r.local.scope, r.local.port, r.remote.addr,
                         r.remote.scope, r.remote.port, r.pid, r.ownerUnreadable, r.ownerUid,
                         CountsOf(r.bytes));
}
auto FieldsOf(const RawUdp6Row& r) {
  return std::make_tuple(r.local.addr, r.local.scope, r.local.port, r.pid, r.ownerUnreadable,
                         r.ownerUid);
}
std::uint16_t RemotePortOf(const RawTcpRow& r) {
  return r.remotePort;
}
std::uint16_t RemotePortOf(const RawTcp6Row& r) {
  return r.remote.port;
}
std::uint16_t RemotePortOf(const auto&) {
  return 0;
}
std::uint16_t LocalPortOf(const RawTcpRow& r) {
  return r.localPort;
}
std::uint16_t LocalPortOf(const RawUdpRow& r) {
  return r.localPort;
}
std::uint16_t LocalPortOf(const auto& r) {
  return r.local.port;
}

// A row held by a process is the test's when this process holds it.
template <typename Row>
bool OursRow(const Row& r, const LoopbackSockets& sockets) {
  return (r.pid == 0 || r.pid == static_cast<std::uint32_t>(::getpid())) &&
         sockets.Ours(LocalPortOf(r), RemotePortOf(r));
}

// Whether both tables hold the same rows of the test's sockets, field by field.
template <typename Row>
void ExpectSameRows(std::vector<Row> a, std::vector<Row> b, const LoopbackSockets& sockets,
                    const char* table) {
  for (std::vector<Row>* rows : {&a, &b}) {
    std::erase_if(*rows, [&](const Row& r) { return !OursRow(r, sockets); });
    std::sort(rows->begin(), rows->end(),
              [](const Row& x, const Row& y) { return FieldsOf(x) < FieldsOf(y); });
  }
  ASSERT_EQ(a.size(), b.size()) << table;
  EXPECT_FALSE(a.empty()) << table;
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_TRUE(FieldsOf(a[i]) == FieldsOf(b[i])) << table << " row " << i;
}

// The tables add the bound-only TCP sockets, which the iterator does not walk, from a dump.
TEST_F(SocketTablePathsTest, TablesGiveTheSameRowsWithOwners) {
  sockets_.Bound(AF_INET, SOCK_STREAM, "127.0.0.1");
  sockets_.Bound(AF_INET6, SOCK_STREAM, "::1");
  LinuxConnectionTables throughIterators("/proc", TableSource::kIteratorsOrNetlink);
  LinuxConnectionTables throughDumps("/proc", TableSource::kNetlinkOrProcFiles);
  const RawTables iterated = throughIterators.ReadTables();
  const RawTables dumped = throughDumps.ReadTables();
  ASSERT_EQ(throughIterators.LastTcpPass(), TablePass::kBpfIterator);
  ASSERT_EQ(throughIterators.LastUdpPass(), TablePass::kBpfIterator);
  ASSERT_EQ(throughDumps.LastTcpPass(), TablePass::kNetlink);
  ExpectSameRows(iterated.tcp, dumped.tcp, sockets_, "tcp");
  ExpectSameRows(iterated.udp, dumped.udp, sockets_, "udp");
  ExpectSameRows(iterated.tcp6, dumped.tcp6, sockets_, "tcp6");
  ExpectSameRows(iterated.udp6, dumped.udp6, sockets_, "udp6");
  EXPECT_EQ(throughIterators.TablePassDescription(), "bpf iterators");
}

// With the owners from the /proc scan, which cannot tell whether a bound-only socket is open,
// the tables dump the bound-only sockets every time.
TEST_F(SocketTablePathsTest, BoundOnlySocketsAreListedWhateverPassFindsTheOwners) {
  const int bound = sockets_.Bound(AF_INET, SOCK_STREAM, "127.0.0.1");
  const std::uint16_t port = PortOf(bound);
  for (const OwnerPassChoice owners :
       {OwnerPassChoice::kBpfWhenPossible, OwnerPassChoice::kProcScanOnly}) {
    LinuxConnectionTables tables("/proc", TableSource::kIteratorsOrNetlink, owners);
    // The second read is the one that knows the pass before it starts.
    for (int read = 0; read < 2; ++read) {
      const RawTables rows = tables.ReadTables();
      ASSERT_EQ(tables.LastTcpPass(), TablePass::kBpfIterator);
      EXPECT_TRUE(std::any_of(rows.tcp.begin(), rows.tcp.end(),
                              [&](const RawTcpRow& row) {
                                return row.localPort == port && row.state == 1 &&
                                       row.pid == static_cast<std::uint32_t>(::getpid());
                              }))
          << "read " << read << (owners == OwnerPassChoice::kProcScanOnly ? ", /proc scan" : "");
    }
  }
}

}  // namespace
}  // namespace halvane
