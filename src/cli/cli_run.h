#pragma once
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "cli/cli_options.h"
#include "snapshot/connection_snapshot.h"

namespace halvane {

using SleepFor = std::function<void(double seconds)>;

// Where and when the list is read, for the lines of --stream and --events.
struct CliHost {
  std::string host;     // the machine's name
  std::string system;   // the system's name and version, e.g. "Linux 6.1.0"
  std::string version;  // the program's
  std::function<std::int64_t()> unixTime = [] { return std::int64_t{0}; };
  // Called once the last round is printed, while the list is still held: a process that
  // has nothing more to do may end there instead of freeing it. May be empty.
  std::function<void()> printedAll;
};

// Fills the list from the snapshot, prints it, and with --watch refreshes and prints again.
// Stops, successfully, once standard output can no longer be written (its reader went away).
// Returns the process exit status.
int RunCli(const CliOptions& options, ConnectionSnapshot& snapshot, std::ostream& out,
           std::ostream& err, const SleepFor& sleep, const CliHost& host = {});

}  // namespace halvane
