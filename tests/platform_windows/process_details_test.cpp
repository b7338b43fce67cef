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
  const std::uint64_t count =
      (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
  const std::string text = LocalTimeTextOfFileTime(count);
  ASSERT_EQ(text.size(), std::string("2026-12-13 05:00:01").size()) << text;
  EXPECT_EQ(text[4], '-');
  EXPECT_EQ(text[10], ' ');
  EXPECT_EQ(LocalTimeTextOfFileTime(0), "");
}

}  // namespace
}  // namespace halvane
