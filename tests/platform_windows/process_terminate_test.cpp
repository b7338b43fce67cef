// Ending a process: only while its PID still runs the program the row names.
#include "platform/windows/process_terminate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/windows/process_path.h"
#include "platform/windows/windows_identity.h"
#include "waiting_child.h"

namespace halvane {
namespace {

using testing_windows::OwnProgramDirectory;
using testing_windows::OwnProgramPath;
using testing_windows::Utf8Path;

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

// The 8.3 name the system gives a path, or empty when it has none.
std::string ShortPath(const std::string& path) {
  const std::wstring wide = Utf8ToWide(path);
  std::wstring shortPath(wide.size() + 1, L'\0');
  const DWORD length =
      GetShortPathNameW(wide.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
  if (length == 0 || length >= shortPath.size())
    return {};
  shortPath.resize(length);
  return WideToUtf8(shortPath);
}

// A drive letter substituted for a folder while it lives, as `subst` makes one.
class SubstitutedDrive {
 public:
  explicit SubstitutedDrive(const std::filesystem::path& folder) {
    const DWORD used = GetLogicalDrives();
    for (wchar_t letter = L'Z'; letter >= L'G' && drive_.empty(); --letter) {
      if (used & (1u << (letter - L'A')))
        continue;
      const std::wstring drive{letter, L':'};
      if (DefineDosDeviceW(0, drive.c_str(), folder.c_str()))
        drive_ = drive;
    }
  }
  ~SubstitutedDrive() {
    if (!drive_.empty())
      DefineDosDeviceW(DDD_REMOVE_DEFINITION, drive_.c_str(), nullptr);
  }
  SubstitutedDrive(const SubstitutedDrive&) = delete;
  SubstitutedDrive& operator=(const SubstitutedDrive&) = delete;
  // The drive's root, "X:\\", or empty when no drive could be made.
  std::string Root() const { return drive_.empty() ? std::string() : WideToUtf8(drive_) + "\\"; }

 private:
  std::wstring drive_;
};

// The running program and the row's path are compared as files: another name of the same file
// ends the process, another file does not.
TEST(EndProcessTest, AnyNameOfTheRunningFileEndsIt) {
  const std::filesystem::path folder = OwnProgramDirectory();
  const SubstitutedDrive drive(folder);
  struct Case {
    const char* name;
    std::string rowPath;
    bool viaSubstitutedDrive;
  };
  const std::string program = Utf8Path(folder / L"waiting_child.exe");
  const Case cases[] = {
      {"short name", ShortPath(program), false},
      {"substituted drive", drive.Root().empty() ? "" : drive.Root() + "waiting_child.exe", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rowPath.empty()) {
      ADD_FAILURE() << "the system gave no such name";
      continue;
    }
    // Wine numbers volumes by drive letter and resolves no substituted drive to the drive it
    // stands for: it cannot tell that both names are one file.
    if (c.viaSubstitutedDrive && testing_windows::RunningUnderWine()) {
      std::printf("substituted drive not compared: Wine gives its files another identity\n");
      continue;
    }
    EXPECT_NE(c.rowPath, program);
    EXPECT_TRUE(SameProgramFile(program, c.rowPath));
    const WaitingChild child;
    ASSERT_TRUE(child.Started());
    EXPECT_TRUE(EndProcessRunning(child.Pid(), c.rowPath, ProcessCreationTimeByPid(child.Pid())));
    EXPECT_EQ(child.ExitCode(), kEndedExitCode);
  }
}

TEST(SameProgramFileTest, OtherFilesAndMissingNamesDiffer) {
  const std::string own = OwnProgramPath();
  const std::string sibling = Utf8Path(OwnProgramDirectory() / L"waiting_child.exe");
  EXPECT_TRUE(SameProgramFile(own, own));
  EXPECT_TRUE(SameProgramFile(own, UpperCase(own)));
  EXPECT_FALSE(SameProgramFile(own, sibling));
  EXPECT_FALSE(SameProgramFile(own, own + ".missing"));
  EXPECT_FALSE(SameProgramFile(own, ""));
  EXPECT_FALSE(SameProgramFile("", ""));
  // A deleted program is known by its name alone.
  EXPECT_TRUE(SameProgramFile("C:\\gone\\app.exe", "c:\\GONE\\app.exe"));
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
