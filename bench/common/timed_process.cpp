/*
 * Runs a program as a child process and measures its wall time and peak resident memory.
 * RunTimedProcess builds the argument array, forks, and the child goes through ExecQuietly. The
 * parent waits through AwaitExit, which enforces the deadline on a pidfd, kills a child that
 * overran, and then reaps it with wait4 to get the exit status and resource usage.
 */
#include "common/timed_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace halvane::bench {
namespace {

// Runs between fork and exec, so it only makes system calls: the argument array is built
// before the fork.
[[noreturn]] void ExecQuietly(char* const* args) {
  // If the benchmark itself dies, the kernel kills the child, so a run never outlives the process
  // timing it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  const int devNull = open("/dev/null", O_RDWR);
  if (devNull >= 0) {
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
  }
  execvp(args[0], args);
  // Reached only when execvp failed; 127 is a non-zero status, so the parent marks the run failed.
  // _Exit skips the atexit handlers and stdio buffers the child inherited.
  std::_Exit(127);
}

// Waits for the child to end, at most `maxSeconds`; false when it is still running.
bool AwaitExit(pid_t child, double maxSeconds) {
  // A pidfd becomes readable once the child exits, which lets poll wait for the exit with a
  // timeout.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (pidfd < 0)
    return true;  // wait4 below still waits, only without the limit
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  bool ended = false;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The deadline has passed and the child has not ended; returning false makes the caller kill
    // it.
    if (left.count() <= 0)
      break;
    pollfd wait{pidfd, POLLIN, 0};
    const int ready = poll(&wait, 1, static_cast<int>(left.count()));
    // A signal cut the wait short, so wait again with the remaining time computed afresh.
    if (ready < 0 && errno == EINTR)
      continue;
    ended = ready > 0;
    break;
  }
  close(pidfd);
  return ended;
}

}  // namespace

ProcessRun RunTimedProcess(const std::vector<std::string>& argv, double maxSeconds) {
  ProcessRun run;
  if (argv.empty()) {
    run.failed = true;
    return run;
  }
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0)
    ExecQuietly(args.data());
  if (child < 0) {
    run.failed = true;
    return run;
  }
  if (!AwaitExit(child, maxSeconds)) {
    kill(child, SIGKILL);
    run.overran = true;
  }
  int status = 0;
  rusage usage{};
  // Reaps the child even after a kill, so no zombie remains; the rusage filled in is that of this
  // child alone.
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  run.seconds = took.count();
  run.peakRssKb = usage.ru_maxrss;
  // An overrun is reported only as overran, not failed; a child killed by a signal or exiting
  // non-zero counts as failed.
  if (!run.overran && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
    run.failed = true;
  return run;
}

std::string ProgramDirectory() {
  std::error_code error;
  // Falls back to "." when /proc/self/exe cannot be read, so programs are then looked for relative
  // to the current directory.
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string(".") : self.parent_path().string();
}

}  // namespace halvane::bench
