// Ending a process: only while its PID still runs the program the row names.
#include "platform/windows/process_terminate.h"

#include <gtest/gtest.h>

#include "platform/windows/process_path.h"
#include "platform/windows/windows_identity.h"
#include "waiting_child.h"

namespace halvane {
namespace {

using testing_windows::OwnProgramPath;

using testing_windows::kChildOwnExitCode;
using testing_windows::kEndedExitCode;
using testing_windows::WaitingChild;
constexpr std::uint32_t kFarBeyondAnyPid = 0xFFFFFFF0u;

std::string UpperCase(const std::string& text) {
  std::wstring wide = Utf8ToWide(text);
  CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return WideToUtf8(wide);
}

TEST(EndProcessTest, TheLetterCaseOfTheRowsPathDoesNotMatter) {
  const WaitingChild child;
  ASSERT_TRUE(child.Started());
  EXPECT_TRUE(EndProcessRunning(child.Pid(), UpperCase(child.ProgramPath()),
                                ProcessCreationTimeByPid(child.Pid())));
  EXPECT_EQ(child.ExitCode(), kEndedExitCode);
}

// A PID taken over by another program, or a row without a path: nothing is ended, and the
// child later ends by itself with its own exit code.
TEST(EndProcessTest, APidRunningAnotherProgramIsLeftAlone) {
  const std::string otherPrograms[] = {
      "C:\\windows\\system32\\notepad.exe",
      OwnProgramPath(),
      "",
  };
  for (const std::string& expected : otherPrograms) {
    SCOPED_TRACE(expected);
    const WaitingChild child;
    ASSERT_TRUE(child.Started());
    EXPECT_FALSE(EndProcessRunning(child.Pid(), expected, ProcessCreationTimeByPid(child.Pid())));
    EXPECT_EQ(child.ReleaseAndWait(), kChildOwnExitCode);
  }
}

// The same program under a PID whose process started at another time (the PID was given again
// to a new run of it), or a row that knows no start time: nothing is ended.
TEST(EndProcessTest, AnotherRunOfTheSameProgramIsLeftAlone) {
  const WaitingChild child;
  ASSERT_TRUE(child.Started());
  const std::uint64_t created = ProcessCreationTimeByPid(child.Pid());
  ASSERT_NE(created, 0u);
  for (const std::uint64_t rowStart : {created - 1, created + 10'000'000, std::uint64_t{0}}) {
    SCOPED_TRACE(rowStart);
    EXPECT_FALSE(EndProcessRunning(child.Pid(), child.ProgramPath(), rowStart));
  }
  EXPECT_EQ(child.ReleaseAndWait(), kChildOwnExitCode);
}

TEST(EndProcessTest, APidThatRunsNothingCannotBeEnded) {
  for (const std::uint32_t pid : {0u, kFarBeyondAnyPid}) {
    SCOPED_TRACE(pid);
    EXPECT_FALSE(EndProcessRunning(pid, "C:\\windows\\system32\\notepad.exe", 1));
    EXPECT_EQ(ProcessCreationTimeByPid(pid), 0u);
  }
}

TEST(ProcessImagePathTest, ThisProcessRunsThisTestProgram) {
  EXPECT_TRUE(SamePathText(ProcessImagePath(GetCurrentProcess()), OwnProgramPath()));
  EXPECT_EQ(ProcessImagePath(nullptr), "");
}

TEST(SamePathTextTest, PathsCompareEqualButForLetterCase) {
  struct Case {
    const char* left;
    const char* right;
    bool same;
  };
  const Case cases[] = {
      {"C:\\Program Files\\App\\app.exe", "c:\\PROGRAM FILES\\app\\APP.EXE", true},
      {"C:\\Σοφία\\ΑΡΧΕΙΟ.exe", "C:\\σοφία\\αρχειο.exe", true},
      {"D:\\程序\\网络.exe", "D:\\程序\\网络.exe", true},
      {"C:\\App\\app.exe", "C:\\App\\app.ex", false},
      {"C:\\App\\app.exe", "C:\\App\\app.exe ", false},
      {"C:\\App\\app.exe", "C:/App/app.exe", false},
      {"", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.left) + " | " + c.right);
    EXPECT_EQ(SamePathText(c.left, c.right), c.same);
  }
}

}  // namespace
}  // namespace halvane
