/*
 * Checks how a process's account, command line, parent, service and start time are read.
 * ParseProcStatus and BootTimeFromStat are given text directly. ReadProcessDetails reads files
 * under a given root, so the live tests pass "/" and a real pid, while the FakeRoot tests write
 * only the /proc/<pid> files each case needs. The boot time is an argument, so a caller that
 * passes none gets no start time.
 */
#include "platform/linux/process_details.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform_linux/identity_test_support.h"
#include "platform_linux/without_root.h"

// Who runs a process and how: account, command line, parent, service, start time.

namespace halvane {
namespace {

TEST(ProcStatusTest, TakesTheRealUidAndTheParent) {
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::uint32_t> uid;
    std::optional<std::uint32_t> parent;
  };
  // The Uid line lists the real, effective, saved and filesystem ids, and the first one is taken.
  // Only the first Uid and PPid lines count, so 5 and 7 win over 6 and 8. A non-number, -1 or a
  // PPid line without its colon gives nothing. 4294967296, one past the largest 32-bit value, is
  // refused rather than wrapped.
  const Case cases[] = {
      {"usual", "Name:\tsshd\nPPid:\t1\nTracerPid:\t0\nUid:\t0\t1000\t0\t0\n", 0u, 1u},
      {"effective differs from real", "Uid:\t1000\t0\t0\t0\nPPid:\t812\n", 1000u, 812u},
      {"first line of each counts", "PPid:\t7\nPPid:\t8\nUid:\t5 5 5 5\nUid:\t6\n", 5u, 7u},
      {"garbage", "Uid:\tx\nPPid:\t-1\nPPid\t3\n", std::nullopt, std::nullopt},
      {"too large", "Uid:\t4294967296\n", std::nullopt, std::nullopt},
      {"empty", "", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const StatusFields fields = ParseProcStatus(c.text);
    EXPECT_EQ(fields.realUid, c.uid) << c.what;
    EXPECT_EQ(fields.parentPid, c.parent) << c.what;
  }
}

TEST(BootTimeTest, ReadsBtime) {
  // The btime line is found among the others. A negative or partly numeric value, or no btime line
  // at all, gives no boot time.
  EXPECT_EQ(BootTimeFromStat("cpu  1 2 3\nintr 5\nbtime 1765600000\nprocesses 9\n"), 1765600000);
  EXPECT_EQ(BootTimeFromStat("btime -5\n"), std::nullopt);
  EXPECT_EQ(BootTimeFromStat("btime 12x\n"), std::nullopt);
  EXPECT_EQ(BootTimeFromStat("cpu 1\n"), std::nullopt);
}

TEST(ProcessDetailsTest, ThisProcessHasItsAccountCommandLineAndParent) {
  const std::optional<std::int64_t> boot =
      BootTimeFromStat(identity_test::ReadWholeFile("/proc/stat"));
  const ProcessDetails details =
      ReadProcessDetails("/", static_cast<std::uint32_t>(::getpid()), boot);
  EXPECT_FALSE(details.account.empty());
  EXPECT_NE(details.commandLine.find("platform_linux_tests"), std::string::npos)
      << details.commandLine;
  EXPECT_TRUE(details.parentKnown);
  EXPECT_EQ(details.parentPid, static_cast<std::uint32_t>(::getppid()));
  EXPECT_TRUE(details.started.has_value());
  EXPECT_FALSE(details.programDeleted);
}

TEST(ProcessDetailsTest, AProcessOfAnotherAccountNamesThatAccount) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root, to run a process as another account";
  const std::optional<std::string> account = test_support::RunWithoutRoot([] {
    return ReadProcessDetails("/", static_cast<std::uint32_t>(::getpid()), std::nullopt).account;
  });
  EXPECT_EQ(account, "nobody");
}

TEST(ProcessDetailsTest, ARecordedRootGivesServiceAndNumberForAnUnnamedAccount) {
  identity_test::FakeRoot root;
  // Uid 4000000000 has no account name, so the test expects the account to be given as the number.
  root.Write("/proc/4321/status", "Name:\tapp\nPPid:\t1\nUid:\t4000000000\t0\t0\t0\n");
  // The explicit length 16 keeps the embedded NULs that separate the arguments, and the reader
  // joins them with spaces.
  root.Write("/proc/4321/cmdline", std::string("app\0--port\0"
                                               "8080\0",
                                               16));
  // The expected service is the last part of the cgroup path.
  root.Write("/proc/4321/cgroup", "0::/system.slice/app.service\n");
  const ProcessDetails details = ReadProcessDetails(root.path(), 4321, std::nullopt);
  EXPECT_EQ(details.account, "4000000000");
  EXPECT_EQ(details.commandLine, "app --port 8080");
  EXPECT_EQ(details.parentPid, 1u);
  EXPECT_EQ(details.service, "app.service");
  EXPECT_EQ(details.started, std::nullopt);  // no boot time
}

TEST(ProcessDetailsTest, AProcessThatIsGoneHasNoDetails) {
  identity_test::FakeRoot root;
  const ProcessDetails details = ReadProcessDetails(root.path(), 4321, 0);
  EXPECT_EQ(details.account, "");
  EXPECT_EQ(details.commandLine, "");
  EXPECT_FALSE(details.parentKnown);
  EXPECT_EQ(details.service, "");
}

}  // namespace
}  // namespace halvane
