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
  // Which pass found the owners in the last read, in a few words; none on systems with a
  // single way.
  std::function<std::string()> describeOwners;
  // Where the last read's tables came from, in a few words; none on systems with a single way.
  std::function<std::string()> describeTables;
  std::string host;    // the machine's name
  std::string system;  // the system's name and version
};

// The console companion's program: options, then the list of the running system from the
// platform's sources, made only once the options are known to be good (and for them). With
// --verbose, lines on the standard error after the run say where the tables came from and which
// pass found the owners. `endProcess`, when given, is called with the status once everything
// is printed, before the list and the sources are freed: the process need not free them.
int CliMain(int argc, char** argv, const std::function<CliSources(const CliOptions&)>& makeSources,
            const std::function<void(int status)>& endProcess = {});

}  // namespace halvane
