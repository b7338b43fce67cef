#pragma once
#include <string>

namespace halvane {

// What the bottom panel's counters show, and whether the note that the window cannot see every
// process shows.
struct WindowCounters {
  std::string programs = "0";     // the programs with a row
  std::string connections = "0";  // the rows that are connections
  bool accessNoteShown = false;
  std::string accessExplanation;  // the note's explanation as last shown
};

}  // namespace halvane
