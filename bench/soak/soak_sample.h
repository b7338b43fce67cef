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
  long threads = 0;      // threads, Qt's pooled workers left out
  long pooled = 0;       // Qt's pooled workers ("Thread (pooled)"), which end after 30 s idle
  long refreshes = 0;    // refreshes finished so far
  long rows = 0;         // rows in the view
  // Since the sample before: the longest time the GUI thread did nothing else (hold) and how much
  // of it was spent waiting for a processor (the machine's part: HoldProbe), and the longest
  // hold less the machine's part (own hold: the window's doing) with the GUI thread's processor
  // time within it.
  double holdMs = 0;
  double holdMachineMs = 0;
  double ownHoldMs = 0;
  double ownHoldCpuMs = 0;
};

// The sample as one line of text without its line end, and back.
std::string EncodeSample(const SoakSample& sample);
bool DecodeSample(const std::string& line, SoakSample& sample);

// The calling process's resources right now.
struct OwnResources {
  long rssKb = 0;
  long peakKb = 0;
  long descriptors = 0;
  long threads = 0;  // Qt's pooled workers left out
  long pooled = 0;
};
OwnResources ReadOwnResources();

// The smaller of each resource (the peak: the larger): the quietest of several readings.
OwnResources Smaller(const OwnResources& a, const OwnResources& b);

}  // namespace halvane::bench
