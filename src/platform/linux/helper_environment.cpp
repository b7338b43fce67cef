/*
 * Makes the helper independent of its caller before it reads a request. EnterHelperEnvironment
 * first checks that the environment is exactly the one fixed PATH entry. If it is not, the helper
 * re-executes its own file through /proc/self/exe with only that entry. The restarted process
 * passes the check, then sets umask 077, moves to "/", ignores SIGPIPE, sends standard error to
 * /dev/null and closes every descriptor above it.
 */
#include "platform/linux/helper_environment.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

extern char** environ;

namespace halvane::helper {
namespace {

bool EnvironmentIsClean() {
  // An empty environment, another first entry or any second entry all count as not clean.
  return environ != nullptr && environ[0] != nullptr &&
         std::strcmp(environ[0], kHelperEnvironmentPath) == 0 && environ[1] == nullptr;
}

// Starts this program again with the fixed environment; returns only when that fails.
void RestartWithCleanEnvironment(char** argv) {
  char* const cleanEnvironment[] = {const_cast<char*>(kHelperEnvironmentPath), nullptr};
  char fallbackName[] = "halvane-helper";
  char* const fallbackArgs[] = {fallbackName, nullptr};
  ::execve("/proc/self/exe", argv && argv[0] ? argv : fallbackArgs, cleanEnvironment);
}

bool CloseDescriptorsFrom(unsigned first) {
  if (::syscall(SYS_close_range, first, ~0U, 0U) == 0)
    return true;
  // Kernels before 5.9: every descriptor up to the limit.
  const long limit = ::sysconf(_SC_OPEN_MAX);
  for (long fd = first; fd < (limit > 0 ? limit : 1024); ++fd)
    ::close(static_cast<int>(fd));
  return true;
}

bool SendStandardErrorNowhere() {
  const int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0)
    return false;
  const bool moved = ::dup2(null, STDERR_FILENO) == STDERR_FILENO;
  if (null != STDERR_FILENO)
    ::close(null);
  return moved;
}

}  // namespace

bool EnterHelperEnvironment(char** argv) {
  if (!EnvironmentIsClean()) {
    RestartWithCleanEnvironment(argv);
    // Reached only when execve failed, since a successful execve never returns.
    return false;
  }
  ::umask(077);
  if (::chdir("/") != 0)
    return false;
  std::signal(SIGPIPE, SIG_IGN);
  return SendStandardErrorNowhere() && CloseDescriptorsFrom(STDERR_FILENO + 1);
}

}  // namespace halvane::helper
