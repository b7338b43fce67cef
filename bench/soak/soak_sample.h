#pragma once
#include <string>

namespace halvane::bench {

// What the soaking window reports once a sample interval: its own resources between two
// refreshes and the longest hold of its GUI thread since the sample before.
struct SoakSample {
  double seconds = 0;    // since the window was shown
  long rssKb = 0;        // VmRSS
  long peakKb = 0;       // VmHWM
  long descriptors = 0;  // entries of /proc/self/fd
  long threads = 0;      // Threads:
  long refreshes = 0;    // refreshes finished so far
  long rows = 0;         // rows in the view
  double holdMs = 0;     // longest time the GUI thread did nothing else, since the last sample
  double holdCpuMs = 0;  // the GUI thread's processor time within that hold
};

// The sample as one line of text without its line end, and back.
std::string EncodeSample(const SoakSample& sample);
bool DecodeSample(const std::string& line, SoakSample& sample);

// The calling process's resources right now.
struct OwnResources {
  long rssKb = 0;
  long peakKb = 0;
  long descriptors = 0;
  long threads = 0;
};
OwnResources ReadOwnResources();

// The smaller of each resource (the peak: the larger): the quietest of several readings.
OwnResources Smaller(const OwnResources& a, const OwnResources& b);

}  // namespace halvane::bench
