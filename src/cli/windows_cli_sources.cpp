// The console companion on Windows: the tables and identity of the running system, printed as
// UTF-8.
#include <cstdlib>

#include "cli/cli_sources.h"
#include "platform/windows/console_output.h"
#include "platform/windows/windows_platform.h"

namespace halvane {

// The texts are UTF-8.
void PrepareCliProcess() {
  UseUtf8ConsoleOutput();
}

CliSources MakeCliSources(const CliOptions&) {
  const char* computer = std::getenv("COMPUTERNAME");
  return CliSources{MakeWindowsConnectionTables(), MakeWindowsProcessIdentity(),
                    computer != nullptr ? computer : "", "Windows"};
}

}  // namespace halvane
