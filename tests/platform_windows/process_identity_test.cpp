#include <gtest/gtest.h>

#include "platform/windows/process_path.h"
#include "platform/windows/process_snapshot.h"
#include "platform/windows/windows_identity.h"
#include "windows_test_support.h"

namespace halvane {
namespace {

using testing_windows::OwnProgramPath;

constexpr std::uint32_t kIdlePid = 0;
constexpr std::uint32_t kUnlistedPid = 0xFFFFFFF0u;  // never a process ID (not a multiple of 4)

TEST(ProcessSnapshotTest, NamesThisProcessAndAnyOrderOfLookupsWorks) {
  ToolHelpFunctions toolHelp;
  const auto snapshot = ToolHelpProcessSnapshot::Take(toolHelp);
  ASSERT_NE(snapshot, nullptr);
  const std::uint32_t self = GetCurrentProcessId();
  EXPECT_EQ(snapshot->GetProcessNameByPid(self), "platform_windows_tests.exe");
  EXPECT_EQ(snapshot->GetProcessNameByPid(kUnlistedPid), "");
  // The walk starts again from the first entry: the snapshot still answers.
  EXPECT_EQ(snapshot->GetProcessNameByPid(self), "platform_windows_tests.exe");
}

TEST(ProcessSnapshotTest, WithoutTheKernelModuleThereIsNoSnapshot) {
  ToolHelpFunctions toolHelp(L"no-such-kernel.dll");
  EXPECT_FALSE(toolHelp.Available());
  EXPECT_EQ(toolHelp.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0), nullptr);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  EXPECT_FALSE(toolHelp.Process32First(nullptr, &entry));
  EXPECT_EQ(ToolHelpProcessSnapshot::Take(toolHelp), nullptr);

  WindowsProcessIdentity identity(L"no-such-kernel.dll");
  EXPECT_EQ(identity.CreateProcessSnapshot(), nullptr);
}

TEST(ProcessPathTest, ThisProcessIsItsProgramFile) {
  EXPECT_EQ(ProcessPathByPid(GetCurrentProcessId()), OwnProgramPath());
}

TEST(ProcessPathTest, ProcessesThatCannotBeOpenedHaveNoPath) {
  EXPECT_EQ(ProcessPathByPid(kIdlePid), "");
  EXPECT_EQ(ProcessPathByPid(kUnlistedPid), "");
}

// The path is read with the limited query right alone: a handle that has no more than that
// (as a protected process grants) still gives the path.
TEST(ProcessPathTest, TheLimitedQueryRightSuffices) {
  const HANDLE limited =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, GetCurrentProcessId());
  ASSERT_NE(limited, nullptr);
  EXPECT_EQ(ProcessImagePath(limited), OwnProgramPath());
  CloseHandle(limited);
}

TEST(ProcessIdentityTest, OneProcessGivesTheSameIdentityEveryTime) {
  WindowsProcessIdentity identity;
  const std::string first = identity.GetProcessPathByPid(GetCurrentProcessId());
  EXPECT_EQ(identity.GetProcessPathByPid(GetCurrentProcessId()), first);
  std::string company;
  EXPECT_EQ(identity.GetFileVersionStrings(first, company), "Halvane Windows back-end tests");
  EXPECT_EQ(company, "Halvane 测试组");
}

}  // namespace
}  // namespace halvane
