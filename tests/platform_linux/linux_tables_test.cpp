#include "platform/linux/linux_tables.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/linux_platform.h"
#include "platform/linux/netlink_diag.h"
#include "platform/linux/unique_fd.h"
#include "platform_linux/listening_child.h"
#include "platform_linux/socket_test_support.h"
#include "platform_linux/without_root.h"
#include "platform_linux/zombie_leader_child.h"
#include "snapshot/ipv6_text.h"
#include "snapshot/text_forms.h"

namespace halvane {
namespace {

using test_support::SocketLink;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

std::string Endpoint(const Ipv4Bytes& addr, std::uint16_t port) {
  return Ipv4Text(addr) + ":" + PortText(port);
}

// " unreadable uid N" for a row whose owner could not be read, " unseen uid N" for one whose
// owner no rights would show, else nothing.
template <typename Row>
std::string UnreadableText(const Row& row) {
  // Only ownerUnreadable decides whether anything is appended. ownerOutOfSight just picks between
  // the two wordings, and the uid follows either one.
  if (!row.ownerUnreadable)
    return "";
  return (row.ownerOutOfSight ? " unseen uid " : " unreadable uid ") + std::to_string(row.ownerUid);
}

// " kernel" for a TCP socket the kernel holds, " queued for pid N" for one in the accept queue
// of a listener of process N (0: unknown), else nothing.
template <typename Row>
std::string HolderText(const Row& row) {
  // Each of the three holders returns from inside the switch, so the text after it is reached only
  // by a value outside them.
  switch (row.holder) {
    case SocketHolder::kProcess:
      return "";
    case SocketHolder::kKernel:
      return " kernel";
    case SocketHolder::kAcceptQueue:
      return " queued for pid " + PidText(row.listenerPid);
  }
  return " holder?";
}

// "state local remote pid", e.g. "2 127.0.0.1:80 0.0.0.0:0 pid 17".
std::string RowText(const RawTcpRow& row) {
  // The fields come in a fixed order so a test can match a whole row. The state uses the table
  // numbering checked by MibStateTest: 2 is a listener, 5 an established connection, 11 time-wait.
  // The holder text comes last.
  return std::to_string(row.state) + " " + Endpoint(row.localAddr, row.localPort) + " " +
         Endpoint(row.remoteAddr, row.remotePort) + " pid " + PidText(row.pid) +
         UnreadableText(row) + HolderText(row);
}

// UDP rows carry no state, no remote end and no holder text.
std::string RowText(const RawUdpRow& row) {
  return Endpoint(row.localAddr, row.localPort) + " pid " + PidText(row.pid) + UnreadableText(row);
}

// "[::1]:80", with its zone where it has one: "[fe80::1%2]:546".
std::string Endpoint6(const Ipv6End& end) {
  // The scope is passed so that a link-local address keeps its zone in the text.
  return "[" + Ipv6Text(end.addr, end.scope) + "]:" + PortText(end.port);
}

std::string RowText(const RawTcp6Row& row) {
  return std::to_string(row.state) + " " + Endpoint6(row.local) + " " + Endpoint6(row.remote) +
         " pid " + PidText(row.pid) + UnreadableText(row) + HolderText(row);
}

std::string RowText(const RawUdp6Row& row) {
  return Endpoint6(row.local) + " pid " + PidText(row.pid) + UnreadableText(row);
}

// Gives one text per row, in the table's order, so ElementsAre checks the order as well as the
// content.
template <typename Row>
std::vector<std::string> RowTexts(const std::vector<Row>& rows) {
  std::vector<std::string> texts;
  for (const Row& row : rows) {
    texts.push_back(RowText(row));
  }
  return texts;
}

// ---- state numbering

struct StateCase {
  // linuxState is the kernel's TCP state number; mibState is what MibTcpStateOfLinux must give for
  // it.
  int linuxState;
  std::int32_t mibState;
};

// Names a failing instance by its kernel state in gtest's output, instead of the struct's raw
// bytes.
void PrintTo(const StateCase& test, std::ostream* out) {
  *out << "kernel state " << test.linuxState;
}

class MibStateTest : public ::testing::TestWithParam<StateCase> {};

// Kernel states 1 to 13 map onto the table numbering. Two pairs share a number: 12 and 3 both give
// 4, and 13 and 7 both give 1. Any number outside 1 to 13 (0, 14, 255, -1) gives 0.
TEST_P(MibStateTest, MapsTheKernelStateToTheTableNumbering) {
  EXPECT_EQ(MibTcpStateOfLinux(GetParam().linuxState), GetParam().mibState);
}

INSTANTIATE_TEST_SUITE_P(
    States, MibStateTest,
    ::testing::Values(StateCase{1, 5} /*ESTABLISHED*/, StateCase{2, 3} /*SYN_SENT*/,
                      StateCase{3, 4} /*SYN_RECV*/, StateCase{4, 6} /*FIN_WAIT1*/,
                      StateCase{5, 7} /*FIN_WAIT2*/, StateCase{6, 11} /*TIME_WAIT*/,
                      StateCase{7, 1} /*CLOSE*/, StateCase{8, 8} /*CLOSE_WAIT*/,
                      StateCase{9, 10} /*LAST_ACK*/, StateCase{10, 2} /*LISTEN*/,
                      StateCase{11, 9} /*CLOSING*/, StateCase{12, 4} /*NEW_SYN_RECV*/,
                      StateCase{13, 1} /*BOUND_INACTIVE*/, StateCase{0, 0}, StateCase{14, 0},
                      StateCase{255, 0}, StateCase{-1, 0}));

// ---- the /proc files of a fake root (the recorded tables, owned by made-up processes)

class FakeRootTablesTest : public ::testing::Test {
 protected:
  // The four tables are copied from recorded data. Process 500 holds seven socket inodes and 600
  // holds four; a row whose inode is among them takes that pid, and any other row shows as unseen
  // or kernel. Process 501 is a child of 500 that also holds one of 500's sockets.
  void SetUp() override {
    for (const char* name : {"tcp", "tcp6", "udp", "udp6"}) {
      root_.WriteFile(std::string("net/") + name, test_support::ReadTextFile(test_support::DataFile(
                                                      std::string("proc_net_") + name + ".txt")));
    }
    root_.AddProcess(500, 1,
                     {SocketLink(17317), SocketLink(17318), SocketLink(17319), SocketLink(17320),
                      SocketLink(17321), SocketLink(17322), SocketLink(17323)});
    root_.AddProcess(501, 500, {SocketLink(17319)});  // a forked worker of the listener
    root_.AddProcess(600, 1,
                     {SocketLink(17324), SocketLink(17325), SocketLink(17326), SocketLink(17327)});
  }

  test_support::FakeProcRoot root_;
  // kProcFilesOnly with the fake root's path reads only the files written here, so none of the
  // running system's sockets mix in.
  LinuxConnectionTables tables_{root_.path(), TableSource::kProcFilesOnly};
};

// Rows come in file order, tcp first and then the IPv4-mapped row taken from tcp6. Each time-wait
// row (11) has no process and comes out as "pid 0 kernel".
TEST_F(FakeRootTablesTest, TcpRowsInFileOrderWithOwners) {
  EXPECT_THAT(
      RowTexts(tables_.ReadTables().tcp),
      ElementsAre(
          "2 0.0.0.0:2024 0.0.0.0:0 pid 0 unseen uid 0",  // held by no process we can see
          "2 127.0.0.1:40003 0.0.0.0:0 pid 500", "11 127.0.0.1:37620 127.0.0.1:46821 pid 0 kernel",
          "11 127.0.0.1:40010 127.0.0.1:40001 pid 0 kernel",
          "5 127.0.0.1:40020 127.0.0.1:40001 pid 500",
          "11 127.0.0.1:40011 127.0.0.1:40003 pid 0 kernel",
          "5 127.0.0.1:40021 127.0.0.1:40003 pid 500", "5 127.0.0.1:40003 127.0.0.1:40021 pid 500",
          "5 127.0.0.1:40001 127.0.0.1:40020 pid 500"));  // from tcp6
}

// Only the two UDP sockets of process 600 appear, in file order.
TEST_F(FakeRootTablesTest, UdpRowsWithOwners) {
  EXPECT_THAT(RowTexts(tables_.ReadTables().udp),
              ElementsAre("127.0.0.1:40007 pid 600", "127.0.0.1:40008 pid 600"));
}

// The first read runs before the new row and its process exist. The second read must still give
// inode 5000 to process 700, so nothing the first read learned may hide a socket that appeared
// after it.
TEST_F(FakeRootTablesTest, UdpSocketOpenedAfterTheLastReadGetsItsOwner) {
  tables_.ReadTables();
  root_.WriteFile("net/udp",
                  test_support::ReadTextFile(test_support::DataFile("proc_net_udp.txt")) +
                      "15305: 0100007F:9C49 00000000:0000 07 00000000:00000000 00:00000000 "
                      "00000000     0        0 5000 2 0000000000000000 0\n");
  root_.AddProcess(700, 1, {SocketLink(5000)});
  EXPECT_THAT(
      RowTexts(tables_.ReadTables().udp),
      ElementsAre("127.0.0.1:40007 pid 600", "127.0.0.1:40008 pid 600", "127.0.0.1:40009 pid 700"));
}

// ---- sockets whose owner could not be read

const std::string kProcNetHeader =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n";

// One line of a /proc/net table.
std::string ProcNetLine(const std::string& local, const std::string& remote,
                        const std::string& state, const std::string& uid,
                        const std::string& inode) {
  // Lays out the fields as the header names them: slot, local and remote address:port in hex,
  // state in hex, queues, timer, retransmits, uid, timeout, inode, then fixed trailing fields.
  return "   0: " + local + " " + remote + " " + state +
         " 00000000:00000000 00:00000000 00000000 " + uid + " 0 " + inode +
         " 1 0000000000000000 100 0 0 10 0\n";
}

// Without root, a socket no readable process holds belongs to a process that could not be read
// when some could not: the row names the socket's account, even where a listener has its port.
// A socket without a file still has no process: the kernel holds it, or the queue of a listener
// whose process could not be read.
TEST(UnreadableOwnerTablesTest, SocketsNoReadableProcessHoldsNameTheirAccount) {
  // Five TCP rows and one UDP row. Inode 4001 belongs to 500, and 4000 and 4002 to 600. Inode 4003
  // is held by no process. Two rows have inode 0, meaning no file.
  test_support::FakeProcRoot root;
  root.WriteFile("net/tcp",
                 kProcNetHeader +
                     ProcNetLine("0100007F:1F90", "00000000:0000", "0A", "1000", "4000") +
                     ProcNetLine("0100007F:92F4", "0100007F:1F90", "06", "0", "0") +
                     ProcNetLine("0100007F:1F91", "0100007F:1F92", "01", "1000", "4001") +
                     ProcNetLine("0100007F:1F90", "0100007F:9C40", "01", "1000", "4003") +
                     ProcNetLine("0100007F:1F90", "0100007F:9C41", "01", "1000", "0"));
  root.WriteFile("net/udp", kProcNetHeader +
                                ProcNetLine("0100007F:0035", "00000000:0000", "07", "101", "4002"));
  root.AddProcess(500, 1, {SocketLink(4001)});
  root.AddProcess(600, 1, {SocketLink(4000), SocketLink(4002)});
  test_support::OpenDirectoriesToEveryone(root.path());
  // With 600's fd directory closed to everyone, a pass without root cannot see which sockets 600
  // holds. So the 8080 listener (4000) and the UDP socket (4002) show "unreadable uid" with their
  // socket's uid, while 500's connection keeps pid 500.
  ASSERT_EQ(::chmod((root.path() + "/600/fd").c_str(), 0), 0);
  // The tables are read inside the lambda, without root. The text joins every row, one per line,
  // TCP before UDP, and is compared as a whole.
  const std::optional<std::string> rows = test_support::RunWithoutRoot([&] {
    LinuxConnectionTables tables(root.path(), TableSource::kProcFilesOnly);
    std::string text;
    for (const std::string& row : RowTexts(tables.ReadTables().tcp)) {
      text += row + "\n";
    }
    for (const std::string& row : RowTexts(tables.ReadTables().udp)) {
      text += row + "\n";
    }
    return text;
  });
  test_support::OpenDirectoriesToEveryone(root.path());
  // Worked cases from the listing above. The time-wait row with no file is the kernel's. Inode
  // 4003 has no holder, but it is "unreadable" rather than "unseen" because some process could not
  // be read. The connection on 8080 with no file waits in the queue of a listener whose process is
  // unknown, hence "queued for pid 0".
  EXPECT_EQ(rows,
            "2 127.0.0.1:8080 0.0.0.0:0 pid 0 unreadable uid 1000\n"
            "11 127.0.0.1:37620 127.0.0.1:8080 pid 0 kernel\n"
            "5 127.0.0.1:8081 127.0.0.1:8082 pid 500\n"
            "5 127.0.0.1:8080 127.0.0.1:40000 pid 0 unreadable uid 1000\n"
            "5 127.0.0.1:8080 127.0.0.1:40001 pid 0 queued for pid 0\n"
            "127.0.0.1:53 pid 0 unreadable uid 101\n");
}

// A socket with a file that no process of a complete pass holds is never PID 0 and the idle
// process: its holder runs in another PID namespace, came after the pass, or is the kernel.
TEST(UnreadableOwnerTablesTest, AfterAPassThatReadEveryProcessASocketWithoutHolderIsOutOfSight) {
  // Every process can be read here, so inodes 4000 and 4002, held by no process, come out as
  // "unseen" rather than "unreadable". Process 500 holds 4001, which no table lists.
  test_support::FakeProcRoot root;
  root.WriteFile("net/tcp", kProcNetHeader + ProcNetLine("0100007F:1F90", "00000000:0000", "0A",
                                                         "1000", "4000"));
  root.WriteFile("net/udp", kProcNetHeader +
                                ProcNetLine("0100007F:0035", "00000000:0000", "07", "101", "4002"));
  root.AddProcess(500, 1, {SocketLink(4001)});
  LinuxConnectionTables tables(root.path(), TableSource::kProcFilesOnly);
  EXPECT_THAT(RowTexts(tables.ReadTables().tcp),
              ElementsAre("2 127.0.0.1:8080 0.0.0.0:0 pid 0 unseen uid 1000"));
  EXPECT_THAT(RowTexts(tables.ReadTables().udp), ElementsAre("127.0.0.1:53 pid 0 unseen uid 101"));
}

// ---- sockets no process holds

// Process 600 listens on 127.0.0.1:8080, 0.0.0.0:8081, 127.0.0.2:8084 and dual-stack [::]:8085;
// no process holds the listener on 127.0.0.2:8083. A connection without a file that a listener
// has the port of waits in its queue, other sockets without a file are the kernel's.
TEST(SocketsWithoutProcessTablesTest, KernelSocketsAndQueuedConnectionsAreToldApart) {
  test_support::FakeProcRoot root;
  const std::string any6 = "00000000000000000000000000000000";
  const std::string mapped6 = "0000000000000000FFFF00000100007F";
  root.WriteFile("net/tcp", kProcNetHeader +
                                ProcNetLine("0100007F:1F90", "00000000:0000", "0A", "0", "4000") +
                                ProcNetLine("00000000:1F91", "00000000:0000", "0A", "0", "4001") +
                                ProcNetLine("0200007F:1F93", "00000000:0000", "0A", "0", "4002") +
                                ProcNetLine("0200007F:1F94", "00000000:0000", "0A", "0", "4003") +
                                ProcNetLine("0100007F:1F90", "0100007F:9C40", "01", "0", "0") +
                                ProcNetLine("0100007F:1F90", "0100007F:9C41", "08", "0", "0") +
                                ProcNetLine("0100007F:1F90", "0100007F:9C42", "01", "0", "4004") +
                                ProcNetLine("0100007F:1F90", "0100007F:9C43", "06", "0", "0") +
                                ProcNetLine("0100007F:1F90", "0100007F:9C44", "03", "0", "0") +
                                ProcNetLine("0100007F:1F91", "0100007F:9C45", "01", "0", "0") +
                                ProcNetLine("0200007F:1F93", "0100007F:9C46", "01", "0", "0") +
                                ProcNetLine("0100007F:1F94", "0100007F:9C47", "01", "0", "0") +
                                ProcNetLine("0100007F:9C48", "0100007F:1F92", "05", "0", "0") +
                                ProcNetLine("0100007F:1F90", "0100007F:9C49", "01", "0", "4005"));
  root.WriteFile("net/tcp6", kProcNetHeader +
                                 ProcNetLine(any6 + ":1F95", any6 + ":0000", "0A", "0", "4006") +
                                 ProcNetLine(mapped6 + ":1F95", mapped6 + ":9C4A", "01", "0", "0"));
  // Process 600 holds four listeners. Process 500 holds the one accepted connection, 4005.
  root.AddProcess(600, 1, {SocketLink(4000), SocketLink(4001), SocketLink(4003), SocketLink(4006)});
  root.AddProcess(500, 1, {SocketLink(4005)});
  LinuxConnectionTables tables(root.path(), TableSource::kProcFilesOnly);

  const RawTables read = tables.ReadTables();

  EXPECT_THAT(RowTexts(read.tcp),
              ElementsAre("2 127.0.0.1:8080 0.0.0.0:0 pid 600", "2 0.0.0.0:8081 0.0.0.0:0 pid 600",
                          "2 127.0.0.2:8083 0.0.0.0:0 pid 0 unseen uid 0",
                          "2 127.0.0.2:8084 0.0.0.0:0 pid 600",
                          // not accepted yet, also when the peer closed already
                          "5 127.0.0.1:8080 127.0.0.1:40000 pid 0 queued for pid 600",
                          "8 127.0.0.1:8080 127.0.0.1:40001 pid 0 queued for pid 600",
                          // a file: accepted by a process the pass did not see
                          "5 127.0.0.1:8080 127.0.0.1:40002 pid 0 unseen uid 0",
                          "11 127.0.0.1:8080 127.0.0.1:40003 pid 0 kernel",             // time-wait
                          "4 127.0.0.1:8080 127.0.0.1:40004 pid 0 kernel",              // request
                          "5 127.0.0.1:8081 127.0.0.1:40005 pid 0 queued for pid 600",  // on any
                          "5 127.0.0.2:8083 127.0.0.1:40006 pid 0 queued for pid 0",
                          // a listener on another address of the port is not this one's
                          "5 127.0.0.1:8084 127.0.0.1:40007 pid 0 kernel",
                          "7 127.0.0.1:40008 127.0.0.1:8082 pid 0 kernel",  // orphaned
                          "5 127.0.0.1:8080 127.0.0.1:40009 pid 500",
                          // an IPv4 connection of the dual-stack listener, from tcp6
                          "5 127.0.0.1:8085 127.0.0.1:40010 pid 0 queued for pid 600"));
  // The mapped connection moves to tcp, so only the [::] listener stays in tcp6.
  EXPECT_THAT(RowTexts(read.tcp6), ElementsAre("2 [::]:8085 [::]:0 pid 600"));
}

// A root with no net files gives empty tables, not a failure.
TEST(LinuxConnectionTablesTest, RootWithoutTablesGivesEmptyTables) {
  test_support::FakeProcRoot root;
  LinuxConnectionTables tables(root.path(), TableSource::kProcFilesOnly);
  EXPECT_TRUE(tables.ReadTables().tcp.empty());
  EXPECT_TRUE(tables.ReadTables().udp.empty());
}

// ---- the running system, through netlink and through the /proc files

sockaddr_in Loopback(std::uint16_t port) {
  // Port 0 lets bind choose a free port. htons and htonl put the port and address in network byte
  // order.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

template <typename Address>
std::uint16_t LocalPort(int fd) {
  Address addr{};
  socklen_t length = sizeof addr;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) != 0) {
    return 0;
  }
  if constexpr (std::is_same_v<Address, sockaddr_in>) {
    return ntohs(addr.sin_port);
  } else {
    return ntohs(addr.sin6_port);
  }
}

bool BindLoopback(int fd) {
  const sockaddr_in addr = Loopback(0);
  return ::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
}

// An IPv6 socket bound to [::]:0; -1 when the system has no IPv6.
int BoundToIpv6Any(int type, int v6only) {
  // A v6only of 0 makes the socket dual-stack, so it also takes IPv4; 1 limits it to IPv6. The
  // option is set before bind, and on any failure the socket is closed, so the caller holds only
  // -1.
  const int fd = ::socket(AF_INET6, type | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    return -1;
  }
  sockaddr_in6 any{};
  any.sin6_family = AF_INET6;
  if (::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only) != 0 ||
      ::bind(fd, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string Pid() {
  return std::to_string(::getpid());
}

std::string LoopbackEnd(std::uint16_t port) {
  return "127.0.0.1:" + std::to_string(port);
}

// Each test starts with a loopback listener, a client connected to it, the accepted end and a
// bound UDP socket, all held by this process. Then /proc is read through the source the parameter
// names.
class RunningSystemTest : public ::testing::TestWithParam<TableSource> {
 protected:
  void SetUp() override {
    ASSERT_GE(listener_.get(), 0);
    ASSERT_TRUE(BindLoopback(listener_.get()));
    ASSERT_EQ(::listen(listener_.get(), 8), 0);
    listenPort_ = LocalPort<sockaddr_in>(listener_.get());
    const sockaddr_in server = Loopback(listenPort_);
    ASSERT_EQ(::connect(client_.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server),
              0);
    clientPort_ = LocalPort<sockaddr_in>(client_.get());
    // The connection is already queued after connect, so accept4 does not wait. accepted_ is a
    // pointer because it can only be made here, after connect.
    accepted_ = std::make_unique<UniqueFd>(::accept4(listener_.get(), nullptr, nullptr, 0));
    ASSERT_GE(accepted_->get(), 0);
    ASSERT_TRUE(BindLoopback(udp_.get()));
    udpPort_ = LocalPort<sockaddr_in>(udp_.get());
  }

  UniqueFd listener_{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  UniqueFd client_{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  UniqueFd udp_{::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)};
  std::unique_ptr<UniqueFd> accepted_;
  std::uint16_t listenPort_ = 0;
  std::uint16_t clientPort_ = 0;
  std::uint16_t udpPort_ = 0;
  // Built with the members, before SetUp runs, from the test's parameter.
  LinuxConnectionTables tables_{"/proc", GetParam()};
};

TEST_P(RunningSystemTest, ListsTheListenerAndBothEndsOfAConnectionWithThisProcess) {
  const std::vector<std::string> rows = RowTexts(tables_.ReadTables().tcp);
  EXPECT_THAT(rows, Contains("2 " + LoopbackEnd(listenPort_) + " 0.0.0.0:0 pid " + Pid()));
  EXPECT_THAT(rows, Contains("5 " + LoopbackEnd(clientPort_) + " " + LoopbackEnd(listenPort_) +
                             " pid " + Pid()));
  EXPECT_THAT(rows, Contains("5 " + LoopbackEnd(listenPort_) + " " + LoopbackEnd(clientPort_) +
                             " pid " + Pid()));
}

TEST_P(RunningSystemTest, ListsTheUdpSocketWithThisProcess) {
  // Reads twice on the same object: a second read must still find the socket and its owner.
  EXPECT_THAT(RowTexts(tables_.ReadTables().udp),
              Contains(LoopbackEnd(udpPort_) + " pid " + Pid()));
  EXPECT_THAT(RowTexts(tables_.ReadTables().udp),
              Contains(LoopbackEnd(udpPort_) + " pid " + Pid()));
}

// The caller's work beside a read starts once in each read and has run when the read returns,
// whichever part of the read ends first; the first read loads the iterators as well.
TEST_P(RunningSystemTest, WorkBesideAReadStartsOnceBeforeItEnds) {
  // Two reads on one object, because the first differs from the rest. started is atomic, so the
  // count holds if the work runs on another thread. The test checks that each read ran it exactly
  // once.
  for (int read = 1; read <= 2; ++read) {
    std::atomic<int> started = 0;
    const RawTables tables = tables_.ReadTablesBeside([&started] { ++started; });
    EXPECT_EQ(started, 1) << "read " << read;
    EXPECT_THAT(RowTexts(tables.udp), Contains(LoopbackEnd(udpPort_) + " pid " + Pid()));
  }
}

// An IPv6 socket connects to the IPv4-mapped loopback. The row must be in tcp with IPv4 text, not
// in tcp6.
TEST_P(RunningSystemTest, ListsAnIpv6ClientOfAnIpv4ServerAsIpv4) {
  UniqueFd client6(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (client6.get() < 0) {
    GTEST_SKIP() << "no IPv6 on this system";
  }
  sockaddr_in6 server{};
  server.sin6_family = AF_INET6;
  server.sin6_port = htons(listenPort_);
  ASSERT_EQ(::inet_pton(AF_INET6, "::ffff:127.0.0.1", &server.sin6_addr), 1);
  ASSERT_EQ(::connect(client6.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
  const std::uint16_t port6 = LocalPort<sockaddr_in6>(client6.get());
  EXPECT_THAT(
      RowTexts(tables_.ReadTables().tcp),
      Contains("5 " + LoopbackEnd(port6) + " " + LoopbackEnd(listenPort_) + " pid " + Pid()));
}

// An IPv6 socket bound to [::1]:0 (listening for TCP); -1 when the system has no IPv6 loopback.
int BoundToIpv6Loopback(int type) {
  const int fd = ::socket(AF_INET6, type | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  sockaddr_in6 loopback{};
  loopback.sin6_family = AF_INET6;
  loopback.sin6_addr = in6addr_loopback;
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&loopback), sizeof loopback) != 0 ||
      (type == SOCK_STREAM && ::listen(fd, 8) != 0)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

std::string Loopback6End(std::uint16_t port) {
  return "[::1]:" + std::to_string(port);
}

TEST_P(RunningSystemTest, ListsIpv6LoopbackConnectionsAndUdpAsIpv6Rows) {
  const UniqueFd listener6(BoundToIpv6Loopback(SOCK_STREAM));
  const UniqueFd udp6(BoundToIpv6Loopback(SOCK_DGRAM));
  if (listener6.get() < 0 || udp6.get() < 0)
    GTEST_SKIP() << "no IPv6 loopback (::1) on this system";
  const std::uint16_t listenPort = LocalPort<sockaddr_in6>(listener6.get());
  const UniqueFd client6(::socket(AF_INET6, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in6 server{};
  server.sin6_family = AF_INET6;
  server.sin6_addr = in6addr_loopback;
  server.sin6_port = htons(listenPort);
  ASSERT_EQ(::connect(client6.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
  const std::uint16_t clientPort = LocalPort<sockaddr_in6>(client6.get());
  const UniqueFd accepted(::accept4(listener6.get(), nullptr, nullptr, SOCK_CLOEXEC));
  ASSERT_GE(accepted.get(), 0);

  const RawTables read = tables_.ReadTables();
  const std::vector<std::string> tcp6 = RowTexts(read.tcp6);
  // The listener's remote end is written "[::]:0". Both ends of the IPv6 connection appear,
  // mirrored.
  EXPECT_THAT(tcp6, Contains("2 " + Loopback6End(listenPort) + " [::]:0 pid " + Pid()));
  EXPECT_THAT(tcp6, Contains("5 " + Loopback6End(clientPort) + " " + Loopback6End(listenPort) +
                             " pid " + Pid()));
  EXPECT_THAT(tcp6, Contains("5 " + Loopback6End(listenPort) + " " + Loopback6End(clientPort) +
                             " pid " + Pid()));
  EXPECT_THAT(RowTexts(read.udp6),
              Contains(Loopback6End(LocalPort<sockaddr_in6>(udp6.get())) + " pid " + Pid()));
  // None of them is an IPv4 row.
  for (const std::string& row : RowTexts(read.tcp))
    EXPECT_EQ(row.find(":" + std::to_string(listenPort) + " "), std::string::npos) << row;
}

// A connection the program has not accepted yet has no process: its server end waits in the
// queue of this process's listener, while its client end is this process's.
TEST_P(RunningSystemTest, AConnectionNotAcceptedYetWaitsInTheListenersQueue) {
  // Never accepted, so its server end has no file of any process.
  const UniqueFd waiting(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_in server = Loopback(listenPort_);
  ASSERT_EQ(::connect(waiting.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
  const std::uint16_t port = LocalPort<sockaddr_in>(waiting.get());

  const std::vector<std::string> rows = RowTexts(tables_.ReadTables().tcp);

  // The server end has no process and waits in this process's queue; the client end is this
  // process's own.
  EXPECT_THAT(rows, Contains("5 " + LoopbackEnd(listenPort_) + " " + LoopbackEnd(port) +
                             " pid 0 queued for pid " + Pid()));
  EXPECT_THAT(
      rows, Contains("5 " + LoopbackEnd(port) + " " + LoopbackEnd(listenPort_) + " pid " + Pid()));
}

// The end that closes a connection first keeps a time-wait socket, which only the kernel holds.
TEST_P(RunningSystemTest, ATimeWaitSocketIsTheKernels) {
  // The client closes first, so its end (port) is left in time-wait with no file.
  UniqueFd client(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  const sockaddr_in server = Loopback(listenPort_);
  ASSERT_EQ(::connect(client.get(), reinterpret_cast<const sockaddr*>(&server), sizeof server), 0);
  const std::uint16_t port = LocalPort<sockaddr_in>(client.get());
  UniqueFd accepted(::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  ASSERT_GE(accepted.get(), 0);
  client.reset();
  accepted.reset();

  // The last ACK crosses the loopback within the close, yet a busy machine may lag.
  const std::string timeWait =
      "11 " + LoopbackEnd(port) + " " + LoopbackEnd(listenPort_) + " pid 0 kernel";
  std::vector<std::string> rows;
  // Retries up to 100 times, 10 ms apart, about one second in all, before the final check.
  for (int attempt = 0; attempt < 100; ++attempt) {
    rows = RowTexts(tables_.ReadTables().tcp);
    if (std::find(rows.begin(), rows.end(), timeWait) != rows.end())
      break;
    ::usleep(10000);
  }
  EXPECT_THAT(rows, Contains(timeWait));
}

TEST_P(RunningSystemTest, ListenerOfAProcessWhoseMainThreadExitedHasThatProcess) {
  const test_support::ZombieLeaderChild child;
  ASSERT_TRUE(child.ready());
  // The row must carry the child's pid even though the child's main thread has exited.
  EXPECT_THAT(
      RowTexts(tables_.ReadTables().tcp),
      Contains("2 " + LoopbackEnd(child.port()) + " 0.0.0.0:0 pid " + std::to_string(child.pid())));
}

// Seen by another account, root's listener has no PID but root's account.
TEST_P(RunningSystemTest, ListenerOfRootSeenWithoutRootNamesRootsAccount) {
  // Root is needed so RunWithoutRoot can look at the system as another account.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to look at the system as another account";
  }
  const test_support::ListeningChild child;
  ASSERT_NE(child.port(), 0);
  const TableSource source = GetParam();
  const std::optional<std::string> row = test_support::RunWithoutRoot([&] {
    LinuxConnectionTables tables("/proc", source);
    for (const std::string& text : RowTexts(tables.ReadTables().tcp)) {
      if (text.starts_with("2 " + LoopbackEnd(child.port()) + " ")) {
        return text;
      }
    }
    return std::string("not listed");
  });
  EXPECT_EQ(row, "2 " + LoopbackEnd(child.port()) + " 0.0.0.0:0 pid 0 unreadable uid 0");
}

// The row of root's listener as the account nobody reads it, with /proc mounted anew with
// hidepid=invisible in a mount namespace of its own; "cannot mount" where this system refuses.
std::optional<std::string> RowBehindHidepid(TableSource source, std::uint16_t port) {
  // unshare(CLONE_NEWNS) plus a recursive MS_PRIVATE remount of / keeps the new proc mount out of
  // the parent's mount tree. The mkdtemp directory serves as its mount point.
  return test_support::RunInChild([&]() -> std::optional<std::string> {
    char dir[] = "/tmp/halvane-hidepid-XXXXXX";
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mkdtemp(dir) == nullptr)
      return "cannot mount";
    // If the proc mount fails, only the new directory needs removing before reporting "cannot
    // mount".
    if (::mount("proc", dir, "proc", 0, "hidepid=invisible") != 0) {
      ::rmdir(dir);
      return "cannot mount";
    }
    // The read happens as another account. The mount is then detached and the directory removed,
    // whatever the read returned.
    const std::optional<std::string> row = test_support::RunWithoutRoot([&] {
      LinuxConnectionTables tables(dir, source);
      for (const std::string& text : RowTexts(tables.ReadTables().tcp))
        if (text.starts_with("2 " + LoopbackEnd(port) + " "))
          return text;
      return std::string("not listed");
    });
    ::umount2(dir, MNT_DETACH);
    ::rmdir(dir);
    return row;
  });
}

// With hidepid=invisible nothing is refused: root's processes are simply not there. Root's
// listener is still another account's program that administrator rights would show, never a
// socket without owner.
TEST_P(RunningSystemTest, ListenerOfRootBehindHidepidNamesRootsAccount) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to mount /proc and look at the system as another account";
  }
  const test_support::ListeningChild child;
  ASSERT_NE(child.port(), 0);
  // The "cannot mount" text tells a refused mount, which skips, apart from a row that differs,
  // which fails.
  const std::optional<std::string> row = RowBehindHidepid(GetParam(), child.port());
  if (row == "cannot mount")
    GTEST_SKIP() << "this system does not let a test mount /proc with hidepid";
  EXPECT_EQ(row, "2 " + LoopbackEnd(child.port()) + " 0.0.0.0:0 pid 0 unreadable uid 0");
}

// Runs every RunningSystemTest under each of the three sources. The switch gives the suffix of
// each test name; the empty name after it is reached only by a value outside the three.
INSTANTIATE_TEST_SUITE_P(Sources, RunningSystemTest,
                         ::testing::Values(TableSource::kIteratorsOrNetlink,
                                           TableSource::kNetlinkOrProcFiles,
                                           TableSource::kProcFilesOnly),
                         [](const auto& instance) -> std::string {
                           switch (instance.param) {
                             case TableSource::kIteratorsOrNetlink:
                               return "Iterators";
                             case TableSource::kNetlinkOrProcFiles:
                               return "Netlink";
                             case TableSource::kProcFilesOnly:
                               return "ProcFiles";
                           }
                           return "";
                         });

TEST(NetlinkTablesTest, DualStackSocketsAreListedOnBothAnyAddressesAndV6OnlyOnesOnIpv6Only) {
  const UniqueFd dualStack(BoundToIpv6Any(SOCK_STREAM, 0));
  const UniqueFd v6only(BoundToIpv6Any(SOCK_STREAM, 1));
  const UniqueFd dualStackUdp(BoundToIpv6Any(SOCK_DGRAM, 0));
  if (dualStack.get() < 0 || v6only.get() < 0 || dualStackUdp.get() < 0) {
    GTEST_SKIP() << "no IPv6 on this system";
  }
  ASSERT_EQ(::listen(dualStack.get(), 8), 0);
  ASSERT_EQ(::listen(v6only.get(), 8), 0);
  const std::uint16_t dualPort = LocalPort<sockaddr_in6>(dualStack.get());
  const std::uint16_t v6onlyPort = LocalPort<sockaddr_in6>(v6only.get());
  const std::uint16_t udpPort = LocalPort<sockaddr_in6>(dualStackUdp.get());

  const std::unique_ptr<IConnectionTables> tables = MakeLinuxConnectionTables();
  const RawTables read = tables->ReadTables();
  const std::vector<std::string> tcp = RowTexts(read.tcp);
  const std::vector<std::string> tcp6 = RowTexts(read.tcp6);
  EXPECT_THAT(tcp, Contains("2 0.0.0.0:" + std::to_string(dualPort) + " 0.0.0.0:0 pid " + Pid()));
  EXPECT_THAT(tcp6, Contains("2 [::]:" + std::to_string(dualPort) + " [::]:0 pid " + Pid()));
  EXPECT_THAT(tcp,
              Not(Contains("2 0.0.0.0:" + std::to_string(v6onlyPort) + " 0.0.0.0:0 pid " + Pid())));
  EXPECT_THAT(tcp6, Contains("2 [::]:" + std::to_string(v6onlyPort) + " [::]:0 pid " + Pid()));
  EXPECT_THAT(RowTexts(read.udp), Contains("0.0.0.0:" + std::to_string(udpPort) + " pid " + Pid()));
  EXPECT_THAT(RowTexts(read.udp6), Contains("[::]:" + std::to_string(udpPort) + " pid " + Pid()));
}

// The sockets of the ports given, in the order listed.
std::vector<SocketEntry> OnPorts(const std::vector<SocketEntry>& entries,
                                 const std::vector<std::uint16_t>& ports) {
  // An entry is kept once, even when both of its ports are in the list: break stops at the first
  // match.
  std::vector<SocketEntry> kept;
  for (const SocketEntry& entry : entries) {
    for (const std::uint16_t port : ports) {
      if (entry.localPort == port || entry.remotePort == port) {
        kept.push_back(entry);
        break;
      }
    }
  }
  return kept;
}

// A dual-stack listener with an IPv4 and an IPv6-mapped client, and an IPv4 listener with a
// client: both families mixed in the kernel's tables.
TEST(NetlinkTablesTest, OneWalkOverBothFamiliesGivesWhatADumpOfEachFamilyGives) {
  // Sets up a dual-stack listener and an IPv4 loopback listener. Three IPv4 clients connect, two
  // to the dual-stack port and one to the IPv4 port, and none is accepted.
  const UniqueFd dualStack(BoundToIpv6Any(SOCK_STREAM, 0));
  if (dualStack.get() < 0) {
    GTEST_SKIP() << "no IPv6 on this system";
  }
  ASSERT_EQ(::listen(dualStack.get(), 8), 0);
  const std::uint16_t dualPort = LocalPort<sockaddr_in6>(dualStack.get());
  const UniqueFd listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ASSERT_TRUE(BindLoopback(listener.get()));
  ASSERT_EQ(::listen(listener.get(), 8), 0);
  const std::uint16_t v4Port = LocalPort<sockaddr_in>(listener.get());
  std::vector<std::unique_ptr<UniqueFd>> ends;
  for (const std::uint16_t port : {dualPort, v4Port, dualPort}) {
    ends.push_back(std::make_unique<UniqueFd>(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)));
    const sockaddr_in server = Loopback(port);
    ASSERT_EQ(
        ::connect(ends.back()->get(), reinterpret_cast<const sockaddr*>(&server), sizeof server),
        0);
  }
  const std::vector<std::uint16_t> ports = {dualPort, v4Port};

  const std::optional<std::vector<SocketEntry>> both = DumpTcpSocketsOfBothFamilies();
  const std::optional<std::vector<SocketEntry>> ipv4 = DumpSockets(AF_INET, IPPROTO_TCP);
  const std::optional<std::vector<SocketEntry>> ipv6 = DumpSockets(AF_INET6, IPPROTO_TCP);
  if (!both || !ipv4 || !ipv6) {
    GTEST_SKIP() << "no sock_diag dumps on this system";
  }
  // The IPv4 dump's entries come first and the IPv6 dump's after, so the combined walk must give
  // the same entries in that same order.
  std::vector<SocketEntry> oneAfterTheOther = OnPorts(*ipv4, ports);
  const std::vector<SocketEntry> ofIpv6 = OnPorts(*ipv6, ports);
  oneAfterTheOther.insert(oneAfterTheOther.end(), ofIpv6.begin(), ofIpv6.end());
  // The listener on both families, and the connections it accepted, IPv4 only.
  EXPECT_EQ(ofIpv6.size(), 4u);
  // Filtering both sides by port keeps other programs' sockets out, so the comparison covers the
  // same entries, field by field and in order.
  EXPECT_EQ(OnPorts(*both, ports), oneAfterTheOther);
}

// Kernels from 6.8 on list sockets that are bound but neither listening nor connected.
bool KernelListsBoundOnlySockets() {
  // sscanf must read both numbers. "6.8.0" gives 6 and 8, so true. "5.15.0" gives false. A release
  // that does not start with two numbers gives false.
  utsname system{};
  int major = 0;
  int minor = 0;
  return ::uname(&system) == 0 && std::sscanf(system.release, "%d.%d", &major, &minor) == 2 &&
         (major > 6 || (major == 6 && minor >= 8));
}

// The socket is bound but never listens or connects. Its row has state 1, which MibStateTest shows
// CLOSE maps to.
TEST(NetlinkTablesTest, BoundOnlyTcpSocketIsClosed) {
  if (!KernelListsBoundOnlySockets()) {
    GTEST_SKIP() << "this kernel does not list bound-only sockets";
  }
  const UniqueFd bound(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  ASSERT_TRUE(BindLoopback(bound.get()));
  const std::uint16_t port = LocalPort<sockaddr_in>(bound.get());
  // Built with its default arguments.
  LinuxConnectionTables tables;
  EXPECT_THAT(RowTexts(tables.ReadTables().tcp),
              Contains("1 " + LoopbackEnd(port) + " 0.0.0.0:0 pid " + Pid()));
}

TEST(ProcFilesTablesTest, DualStackListenerIsListedAsIpv6OnlyForTheFileCannotTellItApart) {
  const UniqueFd dualStack(BoundToIpv6Any(SOCK_STREAM, 0));
  if (dualStack.get() < 0) {
    GTEST_SKIP() << "no IPv6 on this system";
  }
  ASSERT_EQ(::listen(dualStack.get(), 8), 0);
  const std::uint16_t port = LocalPort<sockaddr_in6>(dualStack.get());
  LinuxConnectionTables tables("/proc", TableSource::kProcFilesOnly);
  const RawTables read = tables.ReadTables();
  EXPECT_THAT(RowTexts(read.tcp),
              Not(Contains("2 0.0.0.0:" + std::to_string(port) + " 0.0.0.0:0 pid " + Pid())));
  EXPECT_THAT(RowTexts(read.tcp6),
              Contains("2 [::]:" + std::to_string(port) + " [::]:0 pid " + Pid()));
}

}  // namespace
}  // namespace halvane
