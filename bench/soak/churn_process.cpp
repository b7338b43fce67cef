/*
 * Runs halvane-churn as a child process whose standard input and output are pipes to this process.
 * Start creates both pipes and forks; the child execs the program with its pipe ends moved onto
 * stdin and stdout. The parent keeps the write end of the child's stdin and reads the child's
 * stdout only until the first line arrives. Stop closes that input, sends SIGTERM and waits, while
 * Running checks for an exit without blocking. OwnDirectory locates the running executable's
 * directory.
 */
#include "soak/churn_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace halvane::bench {
namespace {

[[noreturn]] void ExecChurn(const std::string& program, const std::vector<std::string>& args,
                            pid_t parent, int input, int output) {
  // If the parent died before prctl ran, no death signal would ever come, so the getppid
  // comparison exits instead.
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent)
    std::_Exit(1);
  // dup2 gives the new descriptors no close-on-exec flag, so stdin and stdout survive execv while
  // the O_CLOEXEC pipe ends close.
  dup2(input, STDIN_FILENO);
  dup2(output, STDOUT_FILENO);
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& arg : args)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  // Reached only when execv fails; the parent then sees the output pipe close and reports that the
  // load ended before opening.
  std::_Exit(127);
}

}  // namespace

std::string ChurnProcess::Start(const std::string& program, const std::vector<std::string>& args,
                                double maxSeconds) {
  int toChild[2];
  int fromChild[2];
  if (pipe2(toChild, O_CLOEXEC) != 0)
    return std::string("pipe: ") + std::strerror(errno);
  if (pipe2(fromChild, O_CLOEXEC) != 0) {
    close(toChild[0]);
    close(toChild[1]);
    return std::string("pipe: ") + std::strerror(errno);
  }
  const pid_t parent = getpid();
  // The child never returns from ExecChurn, so everything below runs only in the parent.
  pid_ = fork();
  if (pid_ == 0)
    ExecChurn(program, args, parent, toChild[0], fromChild[1]);
  // Closing the child's ends here lets read see end of file once the child exits. The stdin write
  // end is kept even when fork failed, so Stop closes it later.
  close(toChild[0]);
  close(fromChild[1]);
  input_ = toChild[1];
  if (pid_ < 0) {
    close(fromChild[0]);
    return std::string("fork: ") + std::strerror(errno);
  }
  std::string error = AwaitReady(fromChild[0], maxSeconds);
  close(fromChild[0]);
  return error;
}

std::string ChurnProcess::AwaitReady(int output, double maxSeconds) {
  std::string received;
  pollfd wait{output, POLLIN, 0};
  while (received.find('\n') == std::string::npos) {
    // The timeout restarts with each poll, so it limits the wait for each chunk rather than the
    // total. For example, 2.5 s becomes 2500 ms.
    const int ready = poll(&wait, 1, static_cast<int>(maxSeconds * 1000));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return "halvane-churn did not get ready in time";
    char bytes[64];
    const ssize_t n = read(output, bytes, sizeof bytes);
    if (n <= 0)
      return "halvane-churn ended before its load was open";
    received.append(bytes, static_cast<std::size_t>(n));
  }
  // rfind at position 0 is a prefix test: the first line must be exactly "ready". Any other text,
  // including bytes read past that line, is returned as the error.
  return received.rfind("ready\n", 0) == 0 ? "" : "halvane-churn said: " + received;
}

bool ChurnProcess::Running() {
  // waitpid returns the pid once the child has exited, or -1 on error; either nonzero result
  // clears pid_.
  if (pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) != 0)
    pid_ = -1;  // ended and collected: never signalled again
  return pid_ > 0;
}

void ChurnProcess::Stop() {
  if (input_ >= 0)
    close(input_);
  input_ = -1;
  if (pid_ <= 0)
    return;
  // SIGTERM follows the closed input, and the loop repeats waitpid only when a signal interrupted
  // it.
  kill(pid_, SIGTERM);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

std::string OwnDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  // Falls back to "./" when /proc/self/exe cannot be read.
  return error ? std::string("./") : self.parent_path().string() + "/";
}

}  // namespace halvane::bench
