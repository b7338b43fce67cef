#pragma once
#include <string>
#include <vector>

#include "soak/soak_sample.h"

namespace halvane::bench {

void PrintSampleHeader();
void PrintSampleRow(const SoakSample& sample);

struct SoakGoals {
  double maxHoldMs = 100;
  double maxGrowthMb = 2;
};

// How the run went apart from the samples.
struct SoakRun {
  std::string windowEnd;  // "" when the window ran to its end and exited normally
  long errorBoxes = 0;    // message boxes the window opened (and the soak closed)
  bool loadHeld = true;   // halvane-churn ran until the end (or was not used)
};

// The sample the growth is measured from: the first at 5 minutes, or at 1/6 of a shorter run.
const SoakSample& BaselineSample(const std::vector<SoakSample>& samples);

// Prints one line per goal and the result; true when every goal was met.
bool PrintVerdict(const std::vector<SoakSample>& samples, const SoakGoals& goals,
                  const SoakRun& run);

}  // namespace halvane::bench
