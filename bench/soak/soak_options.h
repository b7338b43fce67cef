#pragma once
#include <string>
#include <vector>

namespace halvane::bench {

struct SoakOptions {
  double minutes = 30;        // how long the window refreshes
  double sampleSeconds = 60;  // one sample every so many seconds
  bool churn = true;          // start halvane-churn; off: the connections open right now
  long connections = 2000;    // handed to halvane-churn
  long replaced = 20;
  int children = 2;
  double maxHoldMs = 100;  // goal: no longer hold of the GUI thread
  double maxGrowthMb = 2;  // goal: resident memory grows less after the settling time
  bool help = false;
};

struct SoakParse {
  SoakOptions options;
  std::string error;  // empty on success
};

SoakParse ParseSoakOptions(const std::vector<std::string>& args);

// The arguments that start halvane-churn with the options' load.
std::vector<std::string> ChurnArguments(const SoakOptions& options);

extern const char* const kSoakUsage;

}  // namespace halvane::bench
