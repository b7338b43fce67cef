#include "platform/linux/fd_link_scan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "platform_linux/socket_test_support.h"
#include "platform_linux/without_root.h"
#include "platform_linux/zombie_leader_child.h"

namespace halvane {
namespace {

using test_support::SocketLink;

// The descriptors this process has open.
std::size_t OpenDescriptorCount() {
  const std::filesystem::directory_iterator fds("/proc/self/fd");
  return static_cast<std::size_t>(std::distance(begin(fds), end(fds)));
}

std::vector<SocketHolding> Sorted(std::vector<SocketHolding> holdings) {
  std::sort(holdings.begin(), holdings.end(), [](const SocketHolding& a, const SocketHolding& b) {
    return a.inode != b.inode ? a.inode < b.inode : a.pid < b.pid;
  });
  return holdings;
}

// `count` sockets from `firstInode` on, with a non-socket link after every tenth.
std::vector<std::string> SocketLinks(std::uint64_t firstInode, std::size_t count) {
  std::vector<std::string> links;
  for (std::size_t i = 0; i < count; ++i) {
    links.push_back(SocketLink(firstInode + i));
    if (i % 10 == 9) {
      links.push_back("pipe:[" + std::to_string(firstInode + i) + "]");
    }
  }
  return links;
}

void ExpectHoldings(std::vector<SocketHolding>& expected, std::uint32_t pid,
                    std::uint64_t firstInode, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    expected.push_back({firstInode + i, pid});
  }
}

// Processes of every size, some far beyond one slice of descriptors: each socket link is found
// once, with its process, whichever thread read it.
TEST(FdLinkScanTest, FindsEverySocketLinkOfProcessesLargeAndSmall) {
  test_support::FakeProcRoot root;
  std::vector<SocketHolding> expected;
  const std::vector<std::pair<std::uint32_t, std::size_t>> sizes = {
      {10, 0}, {11, 1}, {12, 1023}, {13, 1024}, {14, 1025}, {15, 3000}, {16, 5}};
  std::uint64_t inode = 1000;
  for (const auto& [pid, count] : sizes) {
    root.AddProcess(pid, 1, SocketLinks(inode, count));
    ExpectHoldings(expected, pid, inode, count);
    inode += 10000;
  }
  FdLinkScan scan(root.path());
  EXPECT_GE(scan.procFd(), 0);
  EXPECT_EQ(Sorted(scan.Finish()), Sorted(expected));
}

TEST(FdLinkScanTest, SocketHeldByTwoProcessesIsOneHoldingEach) {
  test_support::FakeProcRoot root;
  root.AddProcess(20, 1, {SocketLink(700), SocketLink(700)});
  root.AddProcess(21, 20, {SocketLink(700)});
  FdLinkScan scan(root.path());
  EXPECT_EQ(Sorted(scan.Finish()), (std::vector<SocketHolding>{{700, 20}, {700, 20}, {700, 21}}));
}

TEST(FdLinkScanTest, SecondFinishGivesNothing) {
  test_support::FakeProcRoot root;
  root.AddProcess(30, 1, SocketLinks(5, 1500));
  FdLinkScan scan(root.path());
  EXPECT_EQ(scan.Finish().size(), 1500u);
  EXPECT_TRUE(scan.Finish().empty());
}

TEST(FdLinkScanTest, ScanLeftUnfinishedEndsWithItsObject) {
  test_support::FakeProcRoot root;
  for (std::uint32_t pid = 40; pid < 44; ++pid) {
    root.AddProcess(pid, 1, SocketLinks(pid * 10000, 1200));
  }
  const std::size_t openBefore = OpenDescriptorCount();
  { FdLinkScan scan(root.path()); }
  // The helper thread has stopped and every directory of the pass is closed.
  EXPECT_EQ(OpenDescriptorCount(), openBefore);
}

TEST(FdLinkScanTest, MissingRootFindsNothing) {
  FdLinkScan scan("/nonexistent/halvane-proc");
  EXPECT_EQ(scan.procFd(), -1);
  EXPECT_TRUE(scan.Finish().empty());
  EXPECT_TRUE(scan.Complete());  // nothing was refused: there is nothing
}

TEST(FdLinkScanTest, PassThatReadEveryProcessIsComplete) {
  test_support::FakeProcRoot root;
  root.AddProcess(10, 1, SocketLinks(100, 3));
  root.AddProcessWithoutStat(11, {});
  root.WriteFile("12/stat", "12 (vanished) S 1 0 0 0 -1\n");  // no fd directory at all
  FdLinkScan scan(root.path());
  EXPECT_EQ(scan.Finish().size(), 3u);
  EXPECT_TRUE(scan.Complete());
}

// ---- processes whose main thread has exited while other threads run on

// A task directory <pid>/task/<tid>/fd with the given links.
void AddTask(test_support::FakeProcRoot& root, std::uint32_t pid, std::uint32_t tid,
             const std::vector<std::string>& targets) {
  const std::filesystem::path fdDir = std::filesystem::path(root.path()) / std::to_string(pid) /
                                      "task" / std::to_string(tid) / "fd";
  std::filesystem::create_directories(fdDir);
  int fd = 3;
  for (const std::string& target : targets) {
    std::filesystem::create_symlink(target, fdDir / std::to_string(fd++));
  }
}

TEST(FdLinkScanTest, EmptyDescriptorDirectoryIsReadThroughATaskThatListsAny) {
  test_support::FakeProcRoot root;
  root.AddProcess(50, 1, {});
  AddTask(root, 50, 50, {});
  AddTask(root, 50, 51, {});
  AddTask(root, 50, 52, SocketLinks(5000, 2500));  // more than one slice
  root.AddProcess(60, 1, {SocketLink(6000)});
  AddTask(root, 60, 61, {SocketLink(6001)});  // not looked at: the process lists its own
  std::vector<SocketHolding> expected;
  ExpectHoldings(expected, 50, 5000, 2500);
  expected.push_back({6000, 60});
  FdLinkScan scan(root.path());
  EXPECT_EQ(Sorted(scan.Finish()), Sorted(expected));
  EXPECT_TRUE(scan.Complete());
}

TEST(FdLinkScanTest, SocketOfAProcessWhoseMainThreadExitedBelongsToTheProcess) {
  const test_support::ZombieLeaderChild child;
  ASSERT_TRUE(child.ready());
  FdLinkScan scan("/proc");
  std::vector<SocketHolding> ofChild;
  for (const SocketHolding& holding : scan.Finish()) {
    if (holding.pid == child.pid()) {
      ofChild.push_back(holding);
    }
  }
  EXPECT_EQ(ofChild.size(), 1u);  // the listener, its only socket
}

// ---- descriptors refused for lack of rights (as root, in a child of the account nobody)

std::string ScanWithoutRoot(const std::string& procRoot) {
  return test_support::RunWithoutRoot([&] {
           FdLinkScan scan(procRoot);
           const std::size_t found = scan.Finish().size();
           return std::string(scan.Complete() ? "complete " : "incomplete ") +
                  std::to_string(found);
         })
      .value_or("failed");
}

class RefusedDescriptorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_.AddProcess(10, 1, SocketLinks(100, 3));
    root_.AddProcess(20, 1, SocketLinks(200, 4));
  }
  void TearDown() override { test_support::OpenDirectoriesToEveryone(root_.path()); }

  // Opens the fake root to everyone, then gives the fd directory of process 20 `mode`.
  void SetModeOfSecondProcess(mode_t mode) {
    test_support::OpenDirectoriesToEveryone(root_.path());
    ASSERT_EQ(::chmod((root_.path() + "/20/fd").c_str(), mode), 0);
  }

  test_support::FakeProcRoot root_;
};

TEST_F(RefusedDescriptorsTest, ReadableDirectoriesGiveACompletePass) {
  SetModeOfSecondProcess(0755);
  EXPECT_EQ(ScanWithoutRoot(root_.path()), "complete 7");
}

TEST_F(RefusedDescriptorsTest, DirectoryThatCannotBeOpenedMakesThePassIncomplete) {
  SetModeOfSecondProcess(0);
  EXPECT_EQ(ScanWithoutRoot(root_.path()), "incomplete 3");
}

TEST_F(RefusedDescriptorsTest, LinksThatCannotBeReadMakeThePassIncomplete) {
  SetModeOfSecondProcess(0444);  // listed, but its links may not be followed
  EXPECT_EQ(ScanWithoutRoot(root_.path()), "incomplete 3");
}

TEST(FdLinkScanTest, ProcessesOfOtherAccountsMakeThePassOverTheSystemIncomplete) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs root, to look at the system as another account";
  }
  EXPECT_EQ(ScanWithoutRoot("/proc").substr(0, 11), "incomplete ");
}

// Without root, the main thread's directory is refused even to the process's own account; the
// task's directory is not.
TEST(FdLinkScanTest, OwnProcessWhoseMainThreadExitedIsFoundWithoutRoot) {
  const std::optional<std::string> found = test_support::RunWithoutRoot([] {
    const test_support::ZombieLeaderChild child;
    if (!child.ready()) {
      return std::string("no child");
    }
    FdLinkScan scan("/proc");
    std::size_t ofChild = 0;
    for (const SocketHolding& holding : scan.Finish()) {
      ofChild += holding.pid == child.pid() ? 1 : 0;
    }
    return std::to_string(ofChild) + " socket";
  });
  EXPECT_EQ(found, "1 socket");
}

struct LinkCase {
  std::string target;
  std::optional<std::uint64_t> inode;
};

TEST(SocketInodeOfLinkTest, ReadsOnlyWholeSocketTargets) {
  const std::vector<LinkCase> cases = {
      {"socket:[12345]", 12345},
      {"socket:[0]", 0},
      {"socket:[18446744073709551615]", ~std::uint64_t{0}},
      {"socket:[18446744073709551616]", std::nullopt},
      {"socket:[]", std::nullopt},
      {"socket:[12a]", std::nullopt},
      {"socket:[-1]", std::nullopt},
      {"socket:[12", std::nullopt},
      {"pipe:[12]", std::nullopt},
      {"/tmp/socket:[12]", std::nullopt},
      {"", std::nullopt},
  };
  for (const LinkCase& test : cases) {
    EXPECT_EQ(SocketInodeOfLink(test.target), test.inode) << test.target;
  }
}

}  // namespace
}  // namespace halvane
