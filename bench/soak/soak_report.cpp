/*
 * Prints the soak's sample table and its verdict. PrintSampleHeader and PrintSampleRow lay out
 * matching columns of resources and holds. PrintVerdict prints one line per goal through
 * GoalLines, which remembers whether any goal was missed. It first checks how the run ended; then,
 * when there are at least two samples, it checks growth of descriptors, threads and resident
 * memory from the baseline sample to the last, and the longest own hold. BaselineSample picks the
 * first sample at the settling point.
 */
#include "soak/soak_report.h"

#include <algorithm>
#include <cstdio>

namespace halvane::bench {
namespace {

constexpr double kSettlingSeconds = 300;

std::string Clock(double seconds) {
  char text[32];
  // Rounds to whole seconds, so 125.6 becomes 126 and prints "2:06". Minutes are not folded into
  // hours.
  const long whole = static_cast<long>(seconds + 0.5);
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

double Megabytes(long kilobytes) {
  return static_cast<double>(kilobytes) / 1024;
}

// The verdict's lines, one per goal, and whether all were met.
class GoalLines {
 public:
  void Check(const char* name, bool met, const std::string& detail) {
    std::printf("  %-14s %-8s %s\n", name, met ? "ok" : "MISSED", detail.c_str());
    // Once false, it stays false for the rest of the verdict.
    allMet_ = allMet_ && met;
  }
  bool AllMet() const { return allMet_; }

 private:
  bool allMet_ = true;
};

// The format must take only doubles. The unused c and d are passed as 0 and are ignored by a
// format with fewer conversions.
std::string Format(const char* format, double a, double b, double c = 0, double d = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

template <typename Field>
const SoakSample& LargestBy(const std::vector<SoakSample>& samples, Field field) {
  // Returns the first of equal maxima. It needs a non-empty vector, which is guaranteed because
  // callers run only after the two-sample check.
  return *std::max_element(
      samples.begin(), samples.end(),
      [field](const SoakSample& a, const SoakSample& b) { return a.*field < b.*field; });
}

void CheckRun(const SoakRun& run, GoalLines& lines) {
  lines.Check("window", run.windowEnd.empty(),
              run.windowEnd.empty() ? "ran to the end and closed normally" : run.windowEnd);
  lines.Check("error boxes", run.errorBoxes == 0,
              std::to_string(run.errorBoxes) + " message box(es) opened");
  lines.Check("load", run.loadHeld, run.loadHeld ? "held throughout" : "halvane-churn ended early");
}

void CheckGrowth(const std::vector<SoakSample>& samples, const SoakGoals& goals, GoalLines& lines) {
  const SoakSample& base = BaselineSample(samples);
  const SoakSample& last = samples.back();
  std::printf("  growth from the sample at %s to the last at %s:\n", Clock(base.seconds).c_str(),
              Clock(last.seconds).c_str());
  // Any rise at all counts as missed. Qt's pooled workers are only reported in the threads line,
  // not judged.
  lines.Check("descriptors", last.descriptors <= base.descriptors,
              Format("%.0f -> %.0f", base.descriptors, last.descriptors));
  lines.Check("threads", last.threads <= base.threads,
              Format("%.0f -> %.0f, besides up to %.0f pooled workers of Qt's, which end when idle",
                     base.threads, last.threads,
                     static_cast<double>(LargestBy(samples, &SoakSample::pooled).pooled)));
  // A shrink gives a negative growth, which meets the goal.
  const double growthMb = Megabytes(last.rssKb - base.rssKb);
  lines.Check("resident", growthMb < goals.maxGrowthMb,
              Format("%.1f MB -> %.1f MB (%+.1f MB; goal under %.1f MB)", Megabytes(base.rssKb),
                     Megabytes(last.rssKb), growthMb, goals.maxGrowthMb));
}

// The goal is on the own hold: a gap less the time the thread waited for a processor.
void CheckHolds(const std::vector<SoakSample>& samples, const SoakGoals& goals, GoalLines& lines) {
  // Each sample's hold belongs to the interval ending at its time, which is why the interval is
  // named by that sample's clock.
  const SoakSample& own = LargestBy(samples, &SoakSample::ownHoldMs);
  lines.Check("longest hold", own.ownHoldMs <= goals.maxHoldMs,
              Format("%.1f ms of its own (%.1f ms of it running; goal at most %.0f ms), in the "
                     "interval up to ",
                     own.ownHoldMs, own.ownHoldCpuMs, goals.maxHoldMs) +
                  Clock(own.seconds));
  const SoakSample& wall = LargestBy(samples, &SoakSample::holdMs);
  // The wall gap is printed for information only; its status column is left blank and it does not
  // affect AllMet.
  std::printf("  %-14s %-8s %s\n", "longest gap", "",
              (Format("%.1f ms, %.1f ms of it the machine's, in the interval up to ", wall.holdMs,
                      wall.holdMachineMs) +
               Clock(wall.seconds))
                  .c_str());
}

}  // namespace

// "hold" is the longest gap and the machine's part of it; "own" the longest gap less the
// machine's part, and the GUI thread's processor time within it.
void PrintSampleHeader() {
  std::printf("%6s %10s %10s %4s %7s %6s %9s %5s %16s %13s\n", "time", "resident", "peak", "fds",
              "threads", "pooled", "refreshes", "rows", "hold (machine)", "own (cpu)");
}

void PrintSampleRow(const SoakSample& s) {
  std::printf("%6s %7.1f MB %7.1f MB %4ld %7ld %6ld %9ld %5ld %7.1f (%6.1f) %6.1f (%4.1f)\n",
              Clock(s.seconds).c_str(), Megabytes(s.rssKb), Megabytes(s.peakKb), s.descriptors,
              s.threads, s.pooled, s.refreshes, s.rows, s.holdMs, s.holdMachineMs, s.ownHoldMs,
              s.ownHoldCpuMs);
}

const SoakSample& BaselineSample(const std::vector<SoakSample>& samples) {
  // For a 30-minute run with the last sample at 1800 s, at = min(300, 300) = 300; for a 12-minute
  // run ending at 720 s, at = 120. The 0.5 s tolerance lets a sample at 299.6 s count as the 300 s
  // one. The vector must not be empty.
  const double at = std::min(kSettlingSeconds, samples.back().seconds / 6);
  for (const SoakSample& s : samples)
    if (s.seconds + 0.5 >= at)
      return s;
  return samples.back();
}

bool PrintVerdict(const std::vector<SoakSample>& samples, const SoakGoals& goals,
                  const SoakRun& run) {
  std::printf("verdict:\n");
  GoalLines lines;
  CheckRun(run, lines);
  // Too few samples counts as a missed goal, so the exit status reports it.
  if (samples.size() < 2) {
    lines.Check("samples", false, "fewer than two samples");
  } else {
    CheckGrowth(samples, goals, lines);
    CheckHolds(samples, goals, lines);
  }
  std::printf("%s\n", lines.AllMet() ? "result: every goal met" : "result: a goal was missed");
  return lines.AllMet();
}

}  // namespace halvane::bench
