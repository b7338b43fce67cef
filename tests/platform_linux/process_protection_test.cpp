// Another process of the same account tries to copy a descriptor of a process and to attach
// to it, as one could to take over the helper's socket.
#include "platform/linux/process_protection.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <string>

#include "platform_linux/without_root.h"

namespace halvane {
namespace {

// Yama's scope 2 and 3 refuse every account's ptrace, whatever the target does.
bool YamaAllowsOwnAccount() {
  std::ifstream scope("/proc/sys/kernel/yama/ptrace_scope");
  int value = 0;
  return !(scope >> value) || value < 2;
}

std::string ErrorName(bool ok) {
  return ok ? "ok" : errno == EPERM ? "EPERM" : std::strerror(errno);
}

// From a process of the account nobody: starts a child of the same account that calls
// KeepOtherProcessesOut (or not), then tries to copy its descriptor and to attach to it.
// Gives "getfd=<result> attach=<result>".
std::string TryToReachAChild(bool keepOut) {
  const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int ready[2];
  if (held < 0 || ::pipe(ready) != 0)
    return "setup failed";
  const pid_t target = ::fork();
  if (target == 0) {
    const char done = (!keepOut || KeepOtherProcessesOut()) ? 'y' : 'n';
    if (::write(ready[1], &done, 1) != 1)
      ::_exit(1);
    for (;;)
      ::pause();
  }
  char done = 0;
  if (target < 0 || ::read(ready[0], &done, 1) != 1 || done != 'y')
    return "target failed";
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, target, 0));
  const int copy = static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, held, 0));
  std::string result = "getfd=" + ErrorName(copy >= 0);
  const bool attached = ::ptrace(PTRACE_ATTACH, target, nullptr, nullptr) == 0;
  result += " attach=" + ErrorName(attached);
  ::kill(target, SIGKILL);
  ::waitpid(target, nullptr, 0);
  return result;
}

struct ReachCase {
  const char* what;
  bool keepOut;
  const char* expected;
};

TEST(ProcessProtectionTest, AnotherProcessOfTheAccountCannotReachIt) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to run the processes as the account nobody";
  if (!YamaAllowsOwnAccount())
    GTEST_SKIP() << "Yama's ptrace scope refuses every account here";
  const ReachCase cases[] = {
      {"an ordinary process", false, "getfd=ok attach=ok"},
      {"a process that keeps others out", true, "getfd=EPERM attach=EPERM"},
  };
  for (const ReachCase& c : cases)
    EXPECT_EQ(test_support::RunWithoutRoot([&] { return TryToReachAChild(c.keepOut); }), c.expected)
        << c.what;
}

}  // namespace
}  // namespace halvane
