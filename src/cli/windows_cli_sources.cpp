// The console companion on Windows: the tables and identity of the running system, printed as
// UTF-8.
#include "cli/cli_sources.h"
#include "platform/windows/console_output.h"
#include "platform/windows/windows_platform.h"

namespace halvane {

// The texts are UTF-8.
void PrepareCliProcess() {
  UseUtf8ConsoleOutput();
}

CliSources MakeCliSources(const CliOptions&) {
  return CliSources{MakeWindowsConnectionTables(), MakeWindowsProcessIdentity(), {}};
}

}  // namespace halvane
