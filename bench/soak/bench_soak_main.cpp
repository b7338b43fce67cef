// bench_soak: the real window refreshing without pause for half an hour or more under a load
// that keeps changing. The window runs in a child process; this one prints its samples as they
// come and judges the run, so a crash or a hang is reported like any other missed goal.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "soak/churn_process.h"
#include "soak/soak_options.h"
#include "soak/soak_report.h"
#include "soak/soak_sample.h"
#include "soak/window_soak.h"

namespace halvane::bench {
namespace {

constexpr double kChurnStartSeconds = 120;
// A window that sends nothing for three sample intervals and this long besides is stuck.
constexpr double kSilenceAllowanceSeconds = 120;

// Forks the window; its reports arrive on the returned descriptor.
pid_t StartWindow(int argc, char** argv, const SoakPlan& plan, int& reportFd) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0)
    return -1;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    // The window starts with standard streams and its report pipe alone, as a program would.
    dup2(fds[1], 3);
    close_range(4, ~0U, 0);
    std::_Exit(RunWindowSoak(argc, argv, plan, 3));
  }
  close(fds[1]);
  reportFd = fds[0];
  return pid;
}

std::string DescribeEnd(int status) {
  if (WIFSIGNALED(status))
    return std::string("crashed: ") + strsignal(WTERMSIG(status));
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
    return "exited with status " + std::to_string(WEXITSTATUS(status));
  return "";
}

class ReportReader {
 public:
  ReportReader(int fd, double silenceSeconds) : fd_(fd), silenceSeconds_(silenceSeconds) {}

  // Reads and prints every report until the window closes its end; false when it fell silent.
  bool ReadAll(SoakRun& run) {
    for (;;) {
      pollfd wait{fd_, POLLIN, 0};
      const int ready = poll(&wait, 1, static_cast<int>(silenceSeconds_ * 1000));
      if (ready < 0 && errno == EINTR)
        continue;
      if (ready <= 0)
        return false;
      char bytes[4096];
      const ssize_t n = read(fd_, bytes, sizeof bytes);
      if (n < 0 && errno == EINTR)
        continue;
      if (n <= 0)
        return true;
      pending_.append(bytes, static_cast<std::size_t>(n));
      for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        Handle(pending_.substr(0, end), run);
        pending_.erase(0, end + 1);
      }
    }
  }

  const std::vector<SoakSample>& Samples() const { return samples_; }

 private:
  void Handle(const std::string& line, SoakRun& run) {
    SoakSample sample;
    if (DecodeSample(line, sample)) {
      samples_.push_back(sample);
      PrintSampleRow(sample);
      return;
    }
    if (line.rfind("note error box", 0) == 0)
      ++run.errorBoxes;
    std::printf("    (%s)\n", line.c_str());
  }

  int fd_;
  double silenceSeconds_;
  std::string pending_;
  std::vector<SoakSample> samples_;
};

// Runs the window to its end; its samples go to `samples`, how it ended to `run`.
void SoakWindow(int argc, char** argv, const SoakOptions& options, std::vector<SoakSample>& samples,
                SoakRun& run) {
  const SoakPlan plan{options.minutes * 60, options.sampleSeconds};
  int reportFd = -1;
  const pid_t window = StartWindow(argc, argv, plan, reportFd);
  if (window < 0) {
    run.windowEnd = std::string("could not start: ") + std::strerror(errno);
    return;
  }
  PrintSampleHeader();
  ReportReader reader(reportFd, 3 * options.sampleSeconds + kSilenceAllowanceSeconds);
  const bool ended = reader.ReadAll(run);
  if (!ended)
    kill(window, SIGKILL);
  int status = 0;
  while (waitpid(window, &status, 0) < 0 && errno == EINTR) {
  }
  close(reportFd);
  run.windowEnd = ended ? DescribeEnd(status) : "stopped answering (killed)";
  samples = reader.Samples();
}

int Run(int argc, char** argv, const SoakOptions& options) {
  ChurnProcess churn;
  if (options.churn) {
    const std::string error =
        churn.Start(OwnDirectory() + "halvane-churn", ChurnArguments(options), kChurnStartSeconds);
    if (!error.empty()) {
      std::fprintf(stderr, "bench_soak: %s\n", error.c_str());
      return 2;
    }
  }
  std::printf("soak of %.0f min, a sample every %.0f s%s\n", options.minutes, options.sampleSeconds,
              options.churn ? ", under halvane-churn" : "");
  std::vector<SoakSample> samples;
  SoakRun run;
  SoakWindow(argc, argv, options, samples, run);
  run.loadHeld = !options.churn || churn.Running();
  churn.Stop();
  return PrintVerdict(samples, {options.maxHoldMs, options.maxGrowthMb}, run) ? 0 : 1;
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  using namespace halvane::bench;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const SoakParse parse = ParseSoakOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) {
    std::fprintf(stderr, "bench_soak: %s\n%s", parse.error.c_str(), kSoakUsage);
    return 2;
  }
  if (parse.options.help) {
    std::fputs(kSoakUsage, stdout);
    return 0;
  }
  // The window's own arguments: none of the soak's options mean anything to Qt.
  char* windowArgv[] = {argv[0], nullptr};
  return Run(1, windowArgv, parse.options);
}
