/*
 * Tests SocketOwnerSource, which builds a SocketOwnerIndex from socket inode to owning pid, either
 * with a BPF iterator or by scanning /proc. Prepare tries to load the iterator, and Read builds
 * the index. LastPass tells which pass ran, and FallbackReason and Describe say why the scan was
 * taken. Tests that need the iterator skip where it does not load. The rest compare both passes on
 * live sockets of this process and its children, check each reason for falling back, and look up
 * this process's own client socket.
 */
#include "platform/linux/socket_owner_source.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/unique_fd.h"
#include "platform_linux/listening_child.h"
#include "platform_linux/loopback_listener.h"
#include "platform_linux/socket_test_support.h"
#include "platform_linux/without_root.h"
#include "platform_linux/zombie_leader_child.h"

namespace halvane {
namespace {

std::uint32_t OwnPid() {
  return static_cast<std::uint32_t>(::getpid());
}

// A connected pair on 127.0.0.1: the client end and the accepted end, both in this process.
class LoopbackConnection {
 public:
  explicit LoopbackConnection(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    // connected_ is true only when the socket opened and connect returned 0.
    connected_ = client_.IsOpen() && ::connect(client_.get(), reinterpret_cast<sockaddr*>(&address),
                                               sizeof address) == 0;
  }
  bool connected() const { return connected_; }
  int clientFd() const { return client_.get(); }

 private:
  // Created in the member initialiser, so the constructor body can already connect it.
  UniqueFd client_{::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)};
  bool connected_ = false;
};

// A child that holds every descriptor of this process, as a forked worker does, until the end.
class ForkedHolder {
 public:
  ForkedHolder() : pid_(::fork()) {
    // The child never leaves this loop, so it keeps its copies of every descriptor until the
    // destructor kills and reaps it.
    if (pid_ == 0) {
      for (;;)
        ::pause();
    }
  }
  ~ForkedHolder() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  // Not copyable, so one child is never killed and waited for twice.
  ForkedHolder(const ForkedHolder&) = delete;
  ForkedHolder& operator=(const ForkedHolder&) = delete;
  bool started() const { return pid_ > 0; }

 private:
  pid_t pid_;
};

std::uint64_t InodeOf(int fd) {
  struct stat status {};
  // Gives 0 when fstat fails, as for a closed descriptor.
  return ::fstat(fd, &status) == 0 ? status.st_ino : 0;
}

// The sockets the index gives to any of `pids`.
std::vector<SocketHolding> OwnedBy(const SocketOwnerIndex& index,
                                   const std::vector<std::uint32_t>& pids) {
  std::vector<SocketHolding> owned;
  for (const SocketHolding& owner : index.Owners()) {
    if (std::find(pids.begin(), pids.end(), owner.pid) != pids.end())
      owned.push_back(owner);
  }
  // Sorting by inode lets two indexes be compared with == whatever order they list owners in.
  std::sort(owned.begin(), owned.end(),
            [](const SocketHolding& a, const SocketHolding& b) { return a.inode < b.inode; });
  return owned;
}

// The TCP table's iterator does not walk bound-only sockets; the owner pass tells whether any
// is open, so that the tables fetch them only then.
TEST(SocketOwnerSourceTest, IteratorTellsOfBoundOnlyTcpSocketsTheScanCannot) {
  SocketOwnerSource kernel;
  if (!kernel.Prepare())
    GTEST_SKIP() << "the BPF iterator does not load here: " << kernel.FallbackReason();
  // Bound but never listening or connected: the kind of socket the TCP iterator does not walk.
  const UniqueFd bound(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(bound.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_EQ(kernel.Read().SawBoundOnlyTcpSockets(), true);
  SocketOwnerSource scan(OwnerSourceSettings{"/proc", OwnerPassChoice::kProcScanOnly});
  // The scan cannot tell, so it answers no value rather than false.
  EXPECT_EQ(scan.Read().SawBoundOnlyTcpSockets(), std::nullopt);
}

TEST(SocketOwnerSourceTest, IteratorAndProcScanGiveTheSameOwnersOfLiveSockets) {
  SocketOwnerSource kernel;
  if (!kernel.Prepare())
    GTEST_SKIP() << "the BPF iterator does not load here: " << kernel.FallbackReason();
  const test_support::LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  const LoopbackConnection connection(listener.port());
  ASSERT_TRUE(connection.connected());
  const test_support::ListeningChild child;
  ASSERT_NE(child.port(), 0);
  const test_support::ZombieLeaderChild zombieLeader;
  ASSERT_TRUE(zombieLeader.ready());
  const ForkedHolder sharer;  // holds this process's sockets too: they stay this process's
  ASSERT_TRUE(sharer.started());

  SocketOwnerSource scan(OwnerSourceSettings{"/proc", OwnerPassChoice::kProcScanOnly});
  const SocketOwnerIndex byIterator = kernel.Read();
  const SocketOwnerIndex byScan = scan.Read();
  EXPECT_EQ(kernel.LastPass(), OwnerPass::kBpfIterator);
  EXPECT_EQ(scan.LastPass(), OwnerPass::kProcScan);

  // Only sockets of this process and its two children are compared, since other processes can open
  // or close sockets between the two reads.
  const std::vector<std::uint32_t> ours = {OwnPid(), child.pid(), zombieLeader.pid()};
  const std::vector<SocketHolding> expected = OwnedBy(byScan, ours);
  EXPECT_EQ(OwnedBy(byIterator, ours), expected);
  // The client socket, also held by the forked sharer, must still be given to this process.
  EXPECT_EQ(byIterator.OwnerOf(InodeOf(connection.clientFd())), OwnPid());
  EXPECT_TRUE(byIterator.Complete());
  // Each child must own a socket in the expected set, so the comparison above cannot pass with two
  // empty lists.
  for (const std::uint32_t pid : {child.pid(), zombieLeader.pid()}) {
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                            [&](const SocketHolding& owner) { return owner.pid == pid; }))
        << "no socket of child " << pid;
  }
}

struct FallbackCase {
  std::string name;
  OwnerSourceSettings settings;
  std::string reason;                  // what the reason says
  bool whereTheIteratorLoads = false;  // said only where the iterator loads otherwise
};

// Lets gtest print a failing case by its name.
void PrintTo(const FallbackCase& test, std::ostream* out) {
  *out << test.name;
}

class SocketOwnerFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(SocketOwnerFallbackTest, TakesTheProcScanAndSaysWhy) {
  const test_support::LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  SocketOwnerSource source(GetParam().settings);
  const SocketOwnerIndex owners = source.Read();
  std::cout << "[ owners   ] " << source.Describe() << '\n';
  EXPECT_EQ(source.LastPass(), OwnerPass::kProcScan);
  EXPECT_FALSE(source.FallbackReason().empty());
  // Cases marked whereTheIteratorLoads check the reason's text only where a default source
  // prepares. Elsewhere the reason can name what stops the iterator instead.
  if (!GetParam().whereTheIteratorLoads || SocketOwnerSource().Prepare()) {
    EXPECT_NE(source.FallbackReason().find(GetParam().reason), std::string::npos)
        << source.FallbackReason();
  }
  EXPECT_EQ(source.Describe(), "/proc scan (" + source.FallbackReason() + ")");
}

std::vector<FallbackCase> FallbackCases() {
  // A BTF path that does not exist, and /dev/null, which exists but holds no BTF, give different
  // reasons.
  return {
      {"MissingBtf",
       {"/proc", OwnerPassChoice::kBpfWhenPossible, "/nonexistent/btf/vmlinux"},
       "no kernel BTF at /nonexistent/btf/vmlinux",
       true},
      {"BtfThatIsNoBtf",
       {"/proc", OwnerPassChoice::kBpfWhenPossible, "/dev/null"},
       "BPF program did not load",
       true},
      {"ScanChosen", {"/proc", OwnerPassChoice::kProcScanOnly}, "chosen"},
      {"OtherProcRoot", {"/nonexistent/proc"}, "not the system's /proc"},
  };
}

INSTANTIATE_TEST_SUITE_P(Settings, SocketOwnerFallbackTest, ::testing::ValuesIn(FallbackCases()),
                         [](const auto& instance) { return instance.param.name; });

TEST(SocketOwnerSourceTest, ProcessWithoutRightsDoesNotTryTheIterator) {
  const std::optional<std::string> seen = test_support::RunWithoutRoot([] {
    SocketOwnerSource source;
    const bool loaded = source.Prepare();
    return (loaded ? "loaded " : "") + source.Describe();
  });
  // Prepare must fail as well, or the text would start with "loaded ".
  EXPECT_EQ(seen, "/proc scan (no right to load BPF programs)");
}

TEST(SocketOwnerSourceTest, ScanFindsThisProcessesListenerOnEitherPath) {
  const test_support::LoopbackListener listener;
  ASSERT_NE(listener.port(), 0);
  const LoopbackConnection connection(listener.port());
  ASSERT_TRUE(connection.connected());
  SocketOwnerSource source;
  const SocketOwnerIndex owners = source.Read();
  std::cout << "[ owners   ] " << source.Describe() << '\n';
  // Whichever pass the default source takes, it must give this process's client socket to this
  // process.
  EXPECT_EQ(owners.OwnerOf(InodeOf(connection.clientFd())), OwnPid());
}

}  // namespace
}  // namespace halvane
