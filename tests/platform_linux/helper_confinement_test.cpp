// The helper's confinement, applied in a forked child of the test.
#include "platform/linux/helper_confinement.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/linux/capabilities.h"

namespace halvane::helper {
namespace {

// Runs `work` in a child and gives its wait status.
int StatusOfChild(const std::function<int()>& work) {
  // The work runs in a forked child, so a filter or dropped capabilities stay in that child and
  // the test process keeps its own. _exit passes the work's return value to the parent as the exit
  // code without running the child's copies of the exit handlers.
  const pid_t child = ::fork();
  if (child == 0)
    ::_exit(work());
  int status = 0;
  // Gives -1 when fork failed or the wait did not reap this child.
  return child > 0 && ::waitpid(child, &status, 0) == child ? status : -1;
}

// One system call to make under the filter, and whether the child must live through it.
struct CallCase {
  const char* what;
  long call;
  bool allowed;
};

TEST(HelperConfinementTest, ACallOutsideTheListEndsTheProcess) {
  const CallCase cases[] = {
      {"getpid, which it makes", SYS_getpid, true},
      {"getcwd, which it never makes", SYS_getcwd, false},
      {"execve, which it never makes", SYS_execve, false},
      {"mount, which it never makes", SYS_mount, false},
  };
  for (const CallCase& c : cases) {
    const int status = StatusOfChild([&] {
      // Exit code 2 marks a filter that could not be installed. It matches neither expected
      // outcome, so the case fails instead of passing by accident.
      if (!InstallHelperSyscallFilter())
        return 2;
      char buffer[16];
      ::syscall(c.call, c.call == SYS_getcwd ? buffer : nullptr, 0, 0, 0);
      return 0;
    });
    if (c.allowed) {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.what << ": " << status;
    } else {
      // A refused call must end the child through SIGSYS rather than just fail with an error, so a
      // child that reaches return 0 fails this case too.
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS) << c.what << ": " << status;
    }
  }
}

TEST(HelperConfinementTest, TheFilterSetsNoNewPrivileges) {
  // prctl is outside the list: the status file tells.
  const int status = StatusOfChild([] {
    if (!InstallHelperSyscallFilter())
      return 2;
    std::ifstream file("/proc/self/status");
    const std::string status((std::istreambuf_iterator<char>(file)), {});
    // The newline before the field name and the newline after the value keep another field, or a
    // longer value, from matching. A missing match gives exit code 1.
    return status.find("\nNoNewPrivs:\t1\n") != std::string::npos ? 0 : 1;
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(HelperConfinementTest, KeepsOnlyTheCapabilitiesItUses) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root, who holds the capabilities to give up";
  // Both masks are tried, with and without the extra capabilities for BPF.
  for (const bool keepBpf : {false, true}) {
    const std::uint64_t mask = HelperCapabilityMask(keepBpf);
    const int status = StatusOfChild([mask] {
      // Each failing step has its own exit code (2, 3 or 4), which shows in the status printed on
      // failure.
      if (!KeepOnlyCapabilities(mask))
        return 2;
      const std::optional<CapabilitySets> sets = ReadOwnCapabilities();
      // Effective and permitted must equal the mask exactly, and nothing may stay inheritable.
      if (!sets || sets->effective != mask || sets->permitted != mask || sets->inheritable != 0)
        return 3;
      // Each capability number the headers know is checked against the bounding set.
      // PR_CAPBSET_READ gives 1 for a member, so if the mask held only CAP_KILL (5), capability 5
      // would have to read 1 and every other 0.
      for (int capability = 0; capability <= CAP_LAST_CAP; ++capability) {
        const bool bounded = ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) == 1;
        if (bounded != ((mask >> capability) & 1))
          return 4;
      }
      return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "keepBpf " << keepBpf << ": " << status;
  }
}

TEST(HelperConfinementTest, TheMaskNamesTheCapabilitiesOfItsWork) {
  const std::uint64_t base = (1ull << CAP_KILL) | (1ull << CAP_SYS_PTRACE) |
                             (1ull << CAP_DAC_READ_SEARCH) | (1ull << CAP_NET_ADMIN);
  EXPECT_EQ(HelperCapabilityMask(false), base);
  // Clears the base bits, leaving only what keeping BPF adds.
  const std::uint64_t bpf = HelperCapabilityMask(true) & ~base;
  // Either result passes: the two bits 38 and 39 together, or CAP_SYS_ADMIN alone.
  EXPECT_TRUE(bpf == (1ull << 38 | 1ull << 39) || bpf == (1ull << CAP_SYS_ADMIN)) << bpf;
}

}  // namespace
}  // namespace halvane::helper
