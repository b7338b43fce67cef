#pragma once
#include "cli/cli_main.h"

namespace halvane {

// The console companion's part of each system, one source file per system.

// What the process does before anything else.
void PrepareCliProcess();

// The running system's sources for these options.
CliSources MakeCliSources(const CliOptions& options);

}  // namespace halvane
