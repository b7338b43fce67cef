#pragma once

namespace halvane::bench {

struct SoakPlan {
  double seconds = 1800;      // how long the window refreshes
  double sampleSeconds = 60;  // one sample every so many seconds
};

// Runs the real window (Qt, offscreen unless QT_QPA_PLATFORM says otherwise) and refreshes it
// as fast as the refresh control allows for the plan's time. Writes one line per sample
// (EncodeSample) to `reportFd`, and a line "note ..." for anything worth telling. Returns the
// exit status for the process it runs in.
int RunWindowSoak(int argc, char** argv, const SoakPlan& plan, int reportFd);

}  // namespace halvane::bench
