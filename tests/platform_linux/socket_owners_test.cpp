/*
 * Builds fake /proc trees of processes, parents and descriptor links, scans them with
 * SocketOwnerIndex::Scan and checks which PID each socket inode is charged to. The cases expect
 * the owner of a shared inode to be a holder whose parent does not hold it, with the lowest PID
 * deciding between such holders. Further tests cover unreadable or missing directories, which set
 * Complete() and size(), and the round trip through Owners() and FromOwners(). The last test scans
 * the real /proc while a live child's main thread has exited.
 */
#include "platform/linux/socket_owners.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform_linux/socket_test_support.h"
#include "platform_linux/without_root.h"
#include "platform_linux/zombie_leader_child.h"

namespace halvane {
namespace {

using test_support::SocketLink;

// One process of a case; only a set ppid gives it a stat file, so without one its parent is
// unknown.
struct FakeProcess {
  std::uint32_t pid;
  std::optional<std::uint32_t> ppid;  // no stat file when empty
  std::vector<std::string> links;
  // CommandNameWithParenthesesAndSpaces sets this to "x) S 999 (y", so stopping at the first ")"
  // would read 999 as the parent instead of 75.
  std::string comm = "server";
};

// An expected PID of 0 means the index must not know that inode.
struct OwnerCase {
  std::string name;
  std::vector<FakeProcess> processes;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> owners;  // inode, expected PID
};

void PrintTo(const OwnerCase& test, std::ostream* out) {
  *out << test.name;
}

// In ForkedServerBelongsToTheParent, 200, 201 and 202 all hold 700 and the parent 200 wins. In the
// chain case, 30 wins over 10 and 20 although its PID is the largest, so parents matter before PID
// order.
std::vector<OwnerCase> OwnerCases() {
  return {
      {"SingleHolder", {{100, 1, {SocketLink(500)}}}, {{500, 100}}},
      {"ForkedServerBelongsToTheParent",
       {{201, 200, {SocketLink(700)}}, {200, 1, {SocketLink(700)}}, {202, 200, {SocketLink(700)}}},
       {{700, 200}}},
      {"TopOfAChainOfHoldersEvenWithTheHighestPid",
       {{10, 20, {SocketLink(710)}}, {20, 30, {SocketLink(710)}}, {30, 1, {SocketLink(710)}}},
       {{710, 30}}},
      {"ChildAloneHoldsWhatItsParentClosed",
       {{300, 1, {SocketLink(800)}}, {301, 300, {SocketLink(801)}}},
       {{800, 300}, {801, 301}}},
      {"UnrelatedHoldersGiveTheLowestPid",
       {{410, 1, {SocketLink(900)}}, {405, 1, {SocketLink(900)}}, {420, 405, {SocketLink(900)}}},
       {{900, 405}}},
      {"HoldersWithoutStatGiveTheLowestPid",
       {{61, std::nullopt, {SocketLink(1000)}}, {60, std::nullopt, {SocketLink(1000)}}},
       {{1000, 60}}},
      {"CommandNameWithParenthesesAndSpaces",
       {{75, 1, {SocketLink(1100)}}, {71, 75, {SocketLink(1100)}, "x) S 999 (y"}},
       {{1100, 75}}},
      {"DuplicatedDescriptorsAreOneHolder",
       {{90, 1, {SocketLink(1200), SocketLink(1200)}}, {95, 1, {SocketLink(1201)}}},
       {{1200, 90}, {1201, 95}}},
      {"OtherLinksAreNoSockets",
       {{80,
         1,
         {"/dev/null", "pipe:[1300]", "socket:[abc]", "socket:[1301", "socket:[]",
          "anon_inode:[eventfd]", "socket:[-1302]", "/tmp/socket:[1303]",
          "socket:[99999999999999999999999]"}}},
       {{1300, 0}, {1301, 0}, {1302, 0}, {1303, 0}}},
      {"NoHolderIsPidZero", {{100, 1, {SocketLink(500)}}}, {{12345, 0}, {0, 0}}},
      {"EntriesThatAreNoProcessesAreSkipped", {}, {{999999, 0}}},
  };
}

class SocketOwnerTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(SocketOwnerTest, FindsTheOwningProcess) {
  test_support::FakeProcRoot root;
  for (const FakeProcess& process : GetParam().processes) {
    if (process.ppid) {
      root.AddProcess(process.pid, *process.ppid, process.links, process.comm);
    } else {
      root.AddProcessWithoutStat(process.pid, process.links);
    }
  }
  const SocketOwnerIndex index = SocketOwnerIndex::Scan(root.path());
  // Every inode listed in OtherLinksAreNoSockets expects 0, so none of those malformed or
  // non-socket links may count as a socket.
  for (const auto& [inode, pid] : GetParam().owners) {
    EXPECT_EQ(index.OwnerOf(inode), pid) << "socket " << inode;
    // An inode is known exactly when it has a nonzero owner, so 0 doubles as the not-found answer.
    EXPECT_EQ(index.Knows(inode), pid != 0) << "socket " << inode;
  }
}

INSTANTIATE_TEST_SUITE_P(FakeProc, SocketOwnerTest, ::testing::ValuesIn(OwnerCases()),
                         [](const auto& instance) { return instance.param.name; });

// Process 50 has a stat file but no fd directory; it adds nothing, and size(), which counts
// inodes, stays 1.
TEST(SocketOwnerIndexTest, ProcessWithoutDescriptorDirectoryIsSkipped) {
  test_support::FakeProcRoot root;
  root.WriteFile("50/stat", "50 (kthread) S 2 0 0 0 -1\n");
  root.AddProcess(51, 1, {SocketLink(600)});
  const SocketOwnerIndex index = SocketOwnerIndex::Scan(root.path());
  EXPECT_EQ(index.size(), 1u);
  EXPECT_EQ(index.OwnerOf(600), 51u);
}

// A root that cannot be opened gives an empty index rather than an error.
TEST(SocketOwnerIndexTest, MissingRootGivesAnEmptyIndex) {
  const SocketOwnerIndex index = SocketOwnerIndex::Scan("/nonexistent/halvane-proc");
  EXPECT_EQ(index.size(), 0u);
  EXPECT_EQ(index.OwnerOf(1), 0u);
}

std::vector<SocketHolding> Sorted(std::vector<SocketHolding> holdings) {
  std::sort(holdings.begin(), holdings.end(),
            [](const SocketHolding& a, const SocketHolding& b) { return a.inode < b.inode; });
  return holdings;
}

// 700 is shared and goes to the parent 200, 701 is only 200's and 702 only 201's (twice), so
// exactly three holdings come back.
TEST(SocketOwnerIndexTest, OwnersGivesEverySocketOnceWithItsSettledOwner) {
  test_support::FakeProcRoot root;
  root.AddProcess(200, 1, {SocketLink(700), SocketLink(701)});
  root.AddProcess(201, 200, {SocketLink(700), SocketLink(702), SocketLink(702)});
  const SocketOwnerIndex index = SocketOwnerIndex::Scan(root.path());
  EXPECT_EQ(Sorted(index.Owners()),
            (std::vector<SocketHolding>{{700, 200}, {701, 200}, {702, 201}}));
  EXPECT_TRUE(index.Complete());
}

TEST(SocketOwnerIndexTest, IndexRebuiltFromItsOwnersAnswersAlike) {
  test_support::FakeProcRoot root;
  // Whatever Scan makes of inodes 0 and the largest 64-bit value, the rebuilt index must answer
  // alike, and the never-held 802 must stay unknown in both.
  root.AddProcess(300, 1, {SocketLink(800), SocketLink(0), SocketLink(~std::uint64_t{0})});
  root.AddProcess(301, 300, {SocketLink(800), SocketLink(801)});
  const SocketOwnerIndex scanned = SocketOwnerIndex::Scan(root.path());
  for (const bool complete : {true, false}) {
    const SocketOwnerIndex rebuilt = SocketOwnerIndex::FromOwners(scanned.Owners(), complete);
    EXPECT_EQ(rebuilt.Complete(), complete);
    EXPECT_EQ(rebuilt.size(), scanned.size());
    EXPECT_EQ(Sorted(rebuilt.Owners()), Sorted(scanned.Owners()));
    for (const std::uint64_t inode : {std::uint64_t{800}, std::uint64_t{801}, std::uint64_t{0},
                                      ~std::uint64_t{0}, std::uint64_t{802}}) {
      EXPECT_EQ(rebuilt.OwnerOf(inode), scanned.OwnerOf(inode)) << inode;
      EXPECT_EQ(rebuilt.Knows(inode), scanned.Knows(inode)) << inode;
    }
  }
}

// Inode 5 is given twice: the first pair, PID 10, is kept and 12 dropped, so size() is 2.
TEST(SocketOwnerIndexTest, RebuiltIndexKeepsTheFirstOwnerOfAnInodeGivenTwice) {
  const SocketOwnerIndex index = SocketOwnerIndex::FromOwners({{5, 10}, {6, 11}, {5, 12}}, true);
  EXPECT_EQ(index.size(), 2u);
  EXPECT_EQ(index.OwnerOf(5), 10u);
  EXPECT_EQ(index.OwnerOf(6), 11u);
  EXPECT_TRUE(SocketOwnerIndex::FromOwners({}, false).Owners().empty());
}

// 52/fd gets mode 0 and the scan runs without root, which could otherwise still read it; 601 then
// has no owner and Complete() turns false, while 51's 600 is still found.
TEST(SocketOwnerIndexTest, ProcessThatCannotBeReadMakesTheIndexIncomplete) {
  test_support::FakeProcRoot root;
  root.AddProcess(51, 1, {SocketLink(600)});
  root.AddProcess(52, 1, {SocketLink(601)});
  test_support::OpenDirectoriesToEveryone(root.path());
  ASSERT_EQ(::chmod((root.path() + "/52/fd").c_str(), 0), 0);
  const std::optional<std::string> seen = test_support::RunWithoutRoot([&] {
    const SocketOwnerIndex index = SocketOwnerIndex::Scan(root.path());
    return std::string(index.Complete() ? "complete" : "incomplete") +
           " 600:" + std::to_string(index.OwnerOf(600)) +
           " 601:" + std::to_string(index.OwnerOf(601));
  });
  test_support::OpenDirectoriesToEveryone(root.path());
  EXPECT_EQ(seen, "incomplete 600:51 601:0");
}

// The child's PID must appear as an owner exactly once in the real /proc scan.
TEST(SocketOwnerIndexTest, ListenerOfAProcessWhoseMainThreadExitedHasThatProcessAsOwner) {
  const test_support::ZombieLeaderChild child;
  ASSERT_TRUE(child.ready());
  const SocketOwnerIndex index = SocketOwnerIndex::Scan("/proc");
  const std::vector<SocketHolding> owners = index.Owners();
  EXPECT_EQ(std::count_if(owners.begin(), owners.end(),
                          [&](const SocketHolding& owner) { return owner.pid == child.pid(); }),
            1);
}

}  // namespace
}  // namespace halvane
