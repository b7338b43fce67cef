/*
 * Runs a halvane-cli build once with --csv --verbose, throws away its standard output and reads
 * its standard error. It then reports whatever follows "socket tables: " and "socket owners: ", or
 * "?" for a label that is absent.
 */
#include "refresh/cli_owner_pass.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string_view>
#include <vector>

namespace halvane::bench {
namespace {

constexpr std::string_view kTablesLine = "socket tables: ";
constexpr std::string_view kOwnerLine = "socket owners: ";

// Runs the program with standard output thrown away and gives its standard error.
std::string StandardErrorOf(const std::string& program, std::vector<const char*> args) {
  int pipeFds[2];
  // If the pipe fails, the text is empty and both lines become "?".
  if (::pipe2(pipeFds, O_CLOEXEC) != 0)
    return {};
  const pid_t pid = ::fork();
  // In the child, stdin and stdout go to /dev/null and stderr goes to the pipe. O_CLOEXEC closes
  // the original pipe ends at exec, and a failed exec exits with 127.
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_RDWR);
    ::dup2(devNull, STDIN_FILENO);
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(pipeFds[1], STDERR_FILENO);
    args.insert(args.begin(), program.c_str());
    args.push_back(nullptr);
    ::execv(program.c_str(), const_cast<char* const*>(args.data()));
    ::_exit(127);
  }
  ::close(pipeFds[1]);
  std::string text;
  char chunk[4096];
  // Reads until end of file, which comes once the child closes its stderr. A failed fork skips
  // both the read and the wait.
  for (ssize_t got; pid > 0 && (got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0;)
    text.append(chunk, static_cast<std::size_t>(got));
  ::close(pipeFds[0]);
  if (pid > 0)
    ::waitpid(pid, nullptr, 0);
  return text;
}

// The rest of the line that starts with `key`, or "?".
std::string LineAfter(const std::string& text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string::npos)
    return "?";
  const std::size_t from = at + key.size();
  // With no newline after the key, npos - from is huge, so substr takes the rest of the text.
  return text.substr(from, text.find('\n', from) - from);
}

}  // namespace

CliPasses CliPassesOf(const std::string& cli) {
  const std::string err = StandardErrorOf(cli, {"--csv", "--verbose"});
  return CliPasses{LineAfter(err, kTablesLine), LineAfter(err, kOwnerLine)};
}

}  // namespace halvane::bench
