// The console companion on Windows: the tables and identity of the running system, printed as
// UTF-8 (to a console as its characters, to files and pipes as the bytes themselves).
#include <cstdlib>
#include <iostream>

#include "cli/cli_sources.h"
#include "platform/windows/console_output.h"
#include "platform/windows/token_privilege.h"
#include "platform/windows/windows_platform.h"

namespace halvane {

namespace {

constexpr const char* kNotElevatedNote =
    "halvane-cli: not run as administrator: the programs of other accounts show only in a "
    "console started with \"Run as administrator\"\n";
}  // namespace

void PrepareCliProcess() {
  UseUtf8StandardStreams();
}

CliSources MakeCliSources(const CliOptions&) {
  if (!ProcessIsElevated())
    std::cerr << kNotElevatedNote;
  const char* computer = std::getenv("COMPUTERNAME");
  return CliSources{MakeWindowsConnectionTables(),
                    MakeWindowsProcessIdentity(),
                    {},
                    {},
                    computer != nullptr ? computer : "",
                    "Windows"};
}

}  // namespace halvane
