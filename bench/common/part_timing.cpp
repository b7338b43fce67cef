/*
 * Shared helpers for the part benchmarks: time one piece of work on the steady clock, read the
 * system load average, and print a table whose rows give the median, minimum and maximum of a list
 * of timings, padded into fixed columns with the run_stats helpers.
 */
#include "common/part_timing.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "common/run_stats.h"

namespace halvane::bench {

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintPartHeader(std::size_t labelWidth) {
  std::printf("%s%s%s%s\n", PadRight("measurement", labelWidth).c_str(),
              PadLeft("median", 12).c_str(), PadLeft("min", 12).c_str(),
              PadLeft("max", 12).c_str());
}

void PrintPartRow(const std::string& label, const std::vector<double>& runs,
                  const std::string& note, std::size_t labelWidth) {
  std::printf("%s%s%s%s  %s\n", PadRight(label, labelWidth).c_str(),
              PadLeft(SecondsText(Median(runs)), 12).c_str(),
              PadLeft(SecondsText(Smallest(runs)), 12).c_str(),
              PadLeft(SecondsText(Largest(runs)), 12).c_str(), note.c_str());
}

}  // namespace halvane::bench
