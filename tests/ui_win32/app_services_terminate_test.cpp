// Ending a process through the window's services: only while its PID still runs the program
// the row names.
#include <gtest/gtest.h>

#include "platform/windows/process_path.h"
#include "platform/windows/process_terminate.h"
#include "platform/windows/windows_identity.h"
#include "platform_windows/waiting_child.h"
#include "ui/win32/windows_app_services.h"

namespace halvane {
namespace {

using testing_windows::kEndedExitCode;
using testing_windows::WaitingChild;

TEST(EndProcessTest, TheChildIsEndedWhenItRunsThePathItsRowGives) {
  const WaitingChild child;
  ASSERT_TRUE(child.Started());
  // The row's path is read as the list reads it.
  const std::string rowPath = ProcessPathByPid(child.Pid());
  ASSERT_FALSE(rowPath.empty());
  EXPECT_TRUE(SamePathText(rowPath, child.ProgramPath())) << rowPath;

  WindowsAppServices services;
  const std::uint64_t created = WindowsProcessIdentity().ProcessStartTime(child.Pid());
  ASSERT_NE(created, 0u);
  EXPECT_EQ(services.TerminateProcess(child.Pid(), rowPath, created), TerminateResult::Ended);
  EXPECT_EQ(child.ExitCode(), kEndedExitCode);
}

}  // namespace
}  // namespace halvane
