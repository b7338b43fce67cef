#pragma once
#include <string>
#include <vector>

namespace halvane::bench {

// What halvane-churn keeps going: established loopback connections that are replaced a few at a
// time, bound UDP sockets likewise, and short-lived processes that each open sockets and exit.
struct ChurnOptions {
  long connections = 2000;  // established TCP connections held at any time (two sockets each)
  long replaced = 20;       // connections half-closed, closed and opened anew every tick
  long udp = 200;           // bound UDP sockets held
  int tickMs = 100;         // one round of changes every tickMs milliseconds
  int children = 2;         // short-lived processes started every tick
  int childMaxMs = 500;     // each lives a random 10..childMaxMs milliseconds
  double seconds = 0;       // 0: until standard input closes or a stop signal arrives
  bool help = false;
};

struct ChurnParse {
  ChurnOptions options;
  std::string error;  // empty on success
};

ChurnParse ParseChurnOptions(const std::vector<std::string>& args);

extern const char* const kChurnUsage;

}  // namespace halvane::bench
