/*
 * Checks ReadProgramFile on real processes. A copy of /bin/sleep runs from a temporary directory,
 * so the test can delete the file under it and see the path kept with deleted set. A file whose
 * own name ends in " (deleted)" keeps that name and is not marked. Pid 0 and a pid no process has
 * give an empty path.
 */
#include "platform/linux/program_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform_linux/socket_test_support.h"

// Whether a running program's file was deleted comes from the file, not from its name.

namespace halvane {
namespace {

namespace fs = std::filesystem;

// A copy of /bin/sleep started from `dir`, which the test may delete while it runs.
class CopiedSleeper {
 public:
  explicit CopiedSleeper(const fs::path& program) : program_(program) {
    fs::copy_file("/bin/sleep", program_, fs::copy_options::overwrite_existing);
    // Only the owner's bits are set, and they include execute, so the copy can be run.
    fs::permissions(program_, fs::perms::owner_all);
    int ready[2];
    // The write end is closed on exec, so the parent's read returns once the child runs the copy,
    // or once it exits. The test therefore never reads the forked test binary as the program.
    if (::pipe2(ready, O_CLOEXEC) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      const char* const argv[] = {program_.c_str(), "30", nullptr};
      ::execv(program_.c_str(), const_cast<char* const*>(argv));
      ::_exit(127);
    }
    ::close(ready[1]);
    char byte;
    if (::read(ready[0], &byte, 1) < 0) {
    }  // returns as the exec closes the descriptor
    ::close(ready[0]);
  }
  // Kills and reaps the child, so no process or zombie outlives the test.
  ~CopiedSleeper() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  pid_t pid() const { return pid_; }

 private:
  fs::path program_;
  pid_t pid_ = -1;
};

TEST(ProgramFileTest, ARunningProgramWhoseFileIsGoneIsMarkedDeleted) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / "server";
  const CopiedSleeper sleeper(program);
  ASSERT_GT(sleeper.pid(), 0);
  const ProgramFile before = ReadProgramFile("/", static_cast<std::uint32_t>(sleeper.pid()));
  EXPECT_EQ(before.path, program.string());
  EXPECT_FALSE(before.deleted);

  fs::remove(program);
  const ProgramFile after = ReadProgramFile("/", static_cast<std::uint32_t>(sleeper.pid()));
  EXPECT_EQ(after.path, program.string());
  EXPECT_TRUE(after.deleted);
}

TEST(ProgramFileTest, AProgramNamedLikeADeletedOneKeepsItsName) {
  test_support::TempDir dir;
  const fs::path program = dir.path() / "server (deleted)";
  const CopiedSleeper sleeper(program);
  ASSERT_GT(sleeper.pid(), 0);
  const ProgramFile file = ReadProgramFile("/", static_cast<std::uint32_t>(sleeper.pid()));
  EXPECT_EQ(file.path, program.string());
  EXPECT_FALSE(file.deleted);
}

TEST(ProgramFileTest, NoProgramForPidZeroOrAnEndedProcess) {
  EXPECT_EQ(ReadProgramFile("/", 0).path, "");
  EXPECT_FALSE(ReadProgramFile("/", 0).deleted);
  EXPECT_EQ(ReadProgramFile("/", 4194304).path, "");
}

}  // namespace
}  // namespace halvane
