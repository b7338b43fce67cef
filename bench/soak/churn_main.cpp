// halvane-churn: a loopback load that never stands still, for watching the window over hours.
// Connections and UDP sockets are replaced a few at a time and short-lived processes come and
// go, all on 127.0.0.0/8.
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "loadgen/loopback_sockets.h"
#include "loadgen/wake_signals.h"
#include "soak/churn_load.h"
#include "soak/churn_options.h"
#include "soak/short_lived_children.h"

namespace halvane::bench {
namespace {

using Clock = std::chrono::steady_clock;
// Descriptors kept free beyond the sockets the load holds; Run subtracts them from the raised
// limit before comparing it with what the load needs.
constexpr long kSpareDescriptors = 64;

// Standard input ends the run when it is a pipe or terminal; /dev/null or a file does not.
bool WatchStandardInput() {
  struct stat info {};
  if (fstat(STDIN_FILENO, &info) != 0)
    return false;
  // A socket on standard input counts as well as a pipe or terminal, so only input that can end
  // while the run goes on is watched.
  return S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || isatty(STDIN_FILENO);
}

// Waits until `until`; false when a stop signal came or standard input closed meanwhile.
bool WaitUntil(Clock::time_point until, int wakeFd, bool watchInput) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
    // A deadline less than a millisecond away rounds down to zero here and counts as reached.
    if (left.count() <= 0)
      return true;
    // poll ignores an entry with a negative descriptor, so without watchInput only the wake
    // descriptor is waited on.
    pollfd waits[2] = {{wakeFd, POLLIN, 0}, {watchInput ? STDIN_FILENO : -1, POLLIN, 0}};
    // EINTR only loops back to work out the time left again; any other poll error ends the wait as
    // a stop.
    if (poll(waits, 2, static_cast<int>(left.count())) < 0 && errno != EINTR)
      return false;
    if (waits[0].revents != 0) {
      char bytes[64];
      // Reads all pending bytes and stops at the first one IsStopSignal accepts; any other signal
      // byte is consumed and the wait goes on.
      for (ssize_t n; (n = read(wakeFd, bytes, sizeof bytes)) > 0;)
        for (ssize_t i = 0; i < n; ++i)
          if (IsStopSignal(bytes[i]))
            return false;
    }
    if (waits[1].revents != 0) {
      char bytes[256];
      // What arrives is thrown away; only end of input or a read error other than EINTR ends the
      // run.
      const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
      if (n == 0 || (n < 0 && errno != EINTR))
        return false;
    }
  }
}

int Churn(const ChurnOptions& options, ChurnLoad& load, int wakeFd, bool watchInput) {
  ShortLivedChildren children(options.childMaxMs, 11);
  const auto tick = std::chrono::milliseconds(options.tickMs);
  const auto start = Clock::now();
  const auto end = start + std::chrono::duration_cast<Clock::duration>(
                               std::chrono::duration<double>(options.seconds));
  long rounds = 0;
  // Ticks are counted from the start, not from when a round finished, so slow rounds do not shift
  // later ones; with seconds 10 and tickMs 1000, rounds run at 1 s to 10 s, ten in all. Zero
  // seconds runs until a stop.
  for (auto next = start + tick; options.seconds == 0 || next <= end; next += tick) {
    if (!WaitUntil(next, wakeFd, watchInput))
      break;
    // Finished children are reaped before new ones start, each round.
    children.Reap();
    if (std::string error = load.Replace(options.replaced); !error.empty()) {
      std::fprintf(stderr, "halvane-churn: %s\n", error.c_str());
      return 1;
    }
    if (!children.Start(options.children)) {
      std::perror("halvane-churn: fork");
      return 1;
    }
    ++rounds;
  }
  std::fprintf(stderr, "halvane-churn: %ld rounds, %ld short-lived processes; released\n", rounds,
               children.Started());
  return 0;
}

int Run(const ChurnOptions& options) {
  const bool watchInput = WatchStandardInput();
  if (options.seconds == 0 && !watchInput) {
    std::fprintf(stderr, "halvane-churn: without --seconds, standard input must be a pipe\n");
    return 2;
  }
  // Each connection holds two descriptors, and in a round the half-closed ones and their
  // replacements are open together; 1000 connections, 100 replaced and 50 UDP sockets need 2250,
  // so the limit must reach 2314.
  const long needed = 2 * (options.connections + options.replaced) + options.udp;
  if (RaiseOpenFileLimit() - kSpareDescriptors < needed) {
    std::fprintf(stderr, "halvane-churn: the open-file limit is below %ld\n", needed);
    return 2;
  }
  const int wakeFd = InstallWakeSignals();
  if (wakeFd < 0)
    return 1;
  // A fixed seed, so the same listeners and sockets are picked on every run.
  ChurnLoad load(7);
  if (std::string error = load.Open(options.connections, options.udp); !error.empty()) {
    std::fprintf(stderr, "halvane-churn: %s\n", error.c_str());
    return 1;
  }
  std::fprintf(stderr,
               "halvane-churn: %ld connections and %ld UDP sockets; every %d ms %ld replaced "
               "and %d short-lived processes\n",
               options.connections, options.udp, options.tickMs, options.replaced,
               options.children);
  // The one line this file writes to standard output, after the load is open; everything else goes
  // to standard error.
  std::printf("ready\n");
  std::fflush(stdout);
  return Churn(options, load, wakeFd, watchInput);
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  using namespace halvane::bench;
  const ChurnParse parse = ParseChurnOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parse.error.empty()) {
    std::fprintf(stderr, "halvane-churn: %s\n%s", parse.error.c_str(), kChurnUsage);
    return 2;
  }
  if (parse.options.help) {
    std::fputs(kChurnUsage, stdout);
    return 0;
  }
  return Run(parse.options);
}
