/*
 * Checks the Windows process-detail helpers against the running test process. Its token account
 * must be non-empty, and its PID must be a key of the parents map. An unused PID gives empty
 * account and command-line strings. A current FILETIME count converts to a plausible local time,
 * while a count of zero gives nothing.
 */
#include "platform/windows/process_details.h"

#include <gtest/gtest.h>
#include <windows.h>

// Who runs a process on Windows: its token's account, its parent, its start as local time.

namespace halvane {
namespace {

TEST(WindowsProcessDetailsTest, ThisProcessHasAnAccountAndAParent) {
  const std::uint32_t self = GetCurrentProcessId();
  const std::string account = ProcessAccountByPid(self);
  EXPECT_FALSE(account.empty());
  ToolHelpFunctions toolHelp;
  const auto parents = ParentsOfProcesses(toolHelp);
  EXPECT_TRUE(parents.contains(self));
}

TEST(WindowsProcessDetailsTest, NoProcessNoAccount) {
  EXPECT_EQ(ProcessAccountByPid(0xFFFFFFF0u), "");
  EXPECT_EQ(ProcessCommandLineByPid(0xFFFFFFF0u), "");
}

TEST(WindowsProcessDetailsTest, StartTimesReadAsLocalTime) {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  // The two 32-bit halves joined into one 64-bit count of 100-nanosecond ticks, which is what
  // LocalTimeOfFileTime takes.
  const std::uint64_t count =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  const std::optional<LocalTime> time = LocalTimeOfFileTime(count);
  ASSERT_TRUE(time.has_value());
  EXPECT_GE(time->year, 2024);
  EXPECT_GE(time->month, 1);
  EXPECT_LE(time->month, 12);
  EXPECT_EQ(LocalTimeOfFileTime(0), std::nullopt);
}

}  // namespace
}  // namespace halvane
