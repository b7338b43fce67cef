#pragma once
#include <functional>
#include <memory>
#include <string>

#include "cli/cli_options.h"
#include "snapshot/table_sources.h"

namespace halvane {

struct CliSources {
  std::unique_ptr<IConnectionTables> tables;
  std::unique_ptr<IProcessIdentity> identity;
  std::string host;    // the machine's name
  std::string system;  // the system's name and version
};

// The console companion's program: options, then the list of the running system from the
// platform's sources, made only once the options are known to be good (and for them).
int CliMain(int argc, char** argv, const std::function<CliSources(const CliOptions&)>& makeSources);

}  // namespace halvane
