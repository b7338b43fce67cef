// bench_stream_live: the CPU time `halvane-cli --stream` takes per refresh on the machine's
// connections, the whole process (tables, owners, identity, merge, diff, writing), read from
// /proc after each refresh's last line. Run it on a load with run_load_bench.sh:
//
//   run_load_bench.sh --tcp 100000 --udp 0 --bench bench_stream_live -- --rounds 4
//
//   bench_stream_live [--cli PATH] [--interval S] [--rounds N] [-- CLI_ARGS...]
//
// PATH defaults to the halvane-cli beside this program; S to 10 seconds; N (refreshes after the
// first) to 4. The goal: a refresh in which nothing changed under a tenth of one core; the
// summary takes the median from the third refresh on, in which only what changed travels.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "stream/process_cpu.h"
#include "stream/refresh_ends.h"

namespace halvane::bench {
namespace {

struct Options {
  std::string cli;
  std::string interval = "10";
  std::string rounds = "4";
  std::vector<std::string> cliArgs;
};

std::string Beside(const char* argv0, const std::string& name) {
  const std::string self = argv0;
  const std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? name : self.substr(0, slash + 1) + name;
}

bool ParseOptions(int argc, char** argv, Options& options) {
  options.cli = Beside(argv[0], "halvane-cli");
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--")
      options.cliArgs.assign(argv + i + 1, argv + argc);
    else if (i + 1 < argc && arg == "--cli")
      options.cli = argv[++i];
    else if (i + 1 < argc && arg == "--interval")
      options.interval = argv[++i];
    else if (i + 1 < argc && arg == "--rounds")
      options.rounds = argv[++i];
    else
      return false;
    if (arg == "--")
      break;
  }
  return true;
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// Starts the stream with its standard output on a pipe; its standard error stays ours.
pid_t StartStream(const Options& options, int& readEnd) {
  std::vector<std::string> args = {options.cli,      "--stream", "--verbose",   "--interval",
                                   options.interval, "--rounds", options.rounds};
  args.insert(args.end(), options.cliArgs.begin(), options.cliArgs.end());
  int fds[2];
  if (pipe(fds) != 0)
    return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (std::string& arg : args)
      argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  readEnd = fds[0];
  return pid;
}

struct Measured {
  StreamRefresh refresh;
  double cpuSeconds = 0;  // since the end of the refresh before (or the start)
};

std::vector<Measured> MeasureRefreshes(pid_t pid, int readEnd) {
  std::vector<Measured> measured;
  RefreshEnds ends;
  std::vector<char> buffer(1 << 20);
  double before = 0;
  for (ssize_t got; (got = read(readEnd, buffer.data(), buffer.size())) > 0;) {
    for (const StreamRefresh& refresh : ends.Feed({buffer.data(), static_cast<std::size_t>(got)})) {
      const double now = ProcessCpuSeconds(pid);
      measured.push_back({refresh, now - before});
      before = now;
    }
  }
  return measured;
}

bool Quiet(const StreamRefresh& refresh) {
  return !refresh.snapshot && refresh.lines == 1 && refresh.bytes < 64;
}

// From the third refresh on: the first writes every row, the second every row again (their
// "add" marks go), the later ones only what changed.
bool BetweenChanges(const StreamRefresh& refresh) {
  return refresh.number >= 2;
}

void Report(const std::vector<Measured>& measured, double interval) {
  std::printf("%8s  %-8s  %6s  %12s  %8s  %s\n", "refresh", "kind", "lines", "bytes", "CPU s",
              "% of a core over the interval");
  std::vector<double> later;
  std::size_t quiet = 0;
  for (const Measured& m : measured) {
    const char* kind = m.refresh.snapshot ? "snapshot" : Quiet(m.refresh) ? "quiet" : "delta";
    std::printf("%8llu  %-8s  %6zu  %12zu  %8.2f  %.1f %%\n",
                static_cast<unsigned long long>(m.refresh.number), kind, m.refresh.lines,
                m.refresh.bytes, m.cpuSeconds, 100 * m.cpuSeconds / interval);
    if (BetweenChanges(m.refresh)) {
      later.push_back(m.cpuSeconds);
      quiet += Quiet(m.refresh) ? 1 : 0;
    }
  }
  if (later.empty())
    return;
  std::sort(later.begin(), later.end());
  const double median = later[later.size() / 2];
  std::printf(
      "refreshes from the third: %zu (%zu quiet), median %.2f s CPU (%.2f-%.2f), %.1f %% "
      "of one core at %g s\n",
      later.size(), quiet, median, later.front(), later.back(), 100 * median / interval, interval);
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  using namespace halvane::bench;
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: bench_stream_live [--cli PATH] [--interval S] [--rounds N] [-- ARGS]\n");
    return 2;
  }
  std::printf("load average before: %s\n", LoadAverage().c_str());
  std::fflush(stdout);
  int readEnd = -1;
  const pid_t pid = StartStream(options, readEnd);
  if (pid < 0)
    return 1;
  const std::vector<Measured> measured = MeasureRefreshes(pid, readEnd);
  int status = 0;
  waitpid(pid, &status, 0);
  Report(measured, std::stod(options.interval));
  std::printf("load average after: %s\n", LoadAverage().c_str());
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}
