#include "soak/soak_report.h"

#include <algorithm>
#include <cstdio>

namespace halvane::bench {
namespace {

constexpr double kSettlingSeconds = 300;

std::string Clock(double seconds) {
  char text[32];
  const long whole = static_cast<long>(seconds + 0.5);
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

double Megabytes(long kilobytes) {
  return static_cast<double>(kilobytes) / 1024;
}

// Prints one goal's line; returns whether it was met.
bool Goal(const char* name, bool met, const std::string& detail) {
  std::printf("  %-14s %-8s %s\n", name, met ? "ok" : "MISSED", detail.c_str());
  return met;
}

std::string Format(const char* format, double a, double b, double c = 0, double d = 0) {
  char text[200];
  std::snprintf(text, sizeof text, format, a, b, c, d);
  return text;
}

const SoakSample& LongestHold(const std::vector<SoakSample>& samples) {
  return *std::max_element(
      samples.begin(), samples.end(),
      [](const SoakSample& a, const SoakSample& b) { return a.holdMs < b.holdMs; });
}

}  // namespace

void PrintSampleHeader() {
  std::printf("%8s %11s %10s %6s %8s %10s %6s %10s %9s\n", "time", "resident", "peak", "fds",
              "threads", "refreshes", "rows", "hold ms", "(cpu ms)");
}

void PrintSampleRow(const SoakSample& s) {
  std::printf("%8s %8.1f MB %7.1f MB %6ld %8ld %10ld %6ld %10.1f %9.1f\n", Clock(s.seconds).c_str(),
              Megabytes(s.rssKb), Megabytes(s.peakKb), s.descriptors, s.threads, s.refreshes,
              s.rows, s.holdMs, s.holdCpuMs);
}

const SoakSample& BaselineSample(const std::vector<SoakSample>& samples) {
  const double at = std::min(kSettlingSeconds, samples.back().seconds / 6);
  for (const SoakSample& s : samples)
    if (s.seconds + 0.5 >= at)
      return s;
  return samples.back();
}

bool PrintVerdict(const std::vector<SoakSample>& samples, const SoakGoals& goals,
                  const SoakRun& run) {
  std::printf("verdict:\n");
  bool met = Goal("window", run.windowEnd.empty(),
                  run.windowEnd.empty() ? "ran to the end and closed normally" : run.windowEnd);
  met = Goal("error boxes", run.errorBoxes == 0,
             std::to_string(run.errorBoxes) + " message box(es) opened") &&
        met;
  met =
      Goal("load", run.loadHeld, run.loadHeld ? "held throughout" : "halvane-churn ended early") &&
      met;
  if (samples.size() < 2) {
    Goal("samples", false, "fewer than two samples");
    return false;
  }
  const SoakSample& base = BaselineSample(samples);
  const SoakSample& last = samples.back();
  std::printf("  growth from the sample at %s to the last at %s:\n", Clock(base.seconds).c_str(),
              Clock(last.seconds).c_str());
  met = Goal("descriptors", last.descriptors <= base.descriptors,
             Format("%.0f -> %.0f", base.descriptors, last.descriptors)) &&
        met;
  met = Goal("threads", last.threads <= base.threads,
             Format("%.0f -> %.0f", base.threads, last.threads)) &&
        met;
  const double growthMb = Megabytes(last.rssKb - base.rssKb);
  met = Goal("resident", growthMb < goals.maxGrowthMb,
             Format("%.1f MB -> %.1f MB (%+.1f MB; goal under %.1f MB)", Megabytes(base.rssKb),
                    Megabytes(last.rssKb), growthMb, goals.maxGrowthMb)) &&
        met;
  const SoakSample& held = LongestHold(samples);
  met = Goal("longest hold", held.holdMs <= goals.maxHoldMs,
             Format("%.1f ms (the GUI thread's own processor time in it %.1f ms; goal at most "
                    "%.0f ms), in the interval up to ",
                    held.holdMs, held.holdCpuMs, goals.maxHoldMs) +
                 Clock(held.seconds)) &&
        met;
  std::printf("%s\n", met ? "result: every goal met" : "result: a goal was missed");
  return met;
}

}  // namespace halvane::bench
