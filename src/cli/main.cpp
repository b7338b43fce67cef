// The console companion's entry: the list of the running system.
#include <ios>

#include "cli/cli_main.h"
#include "cli/cli_sources.h"

int main(int argc, char** argv) {
  // First: unsyncing the standard streams gives them new buffers, which would replace the ones
  // the platform sets.
  std::ios::sync_with_stdio(false);
  halvane::PrepareCliProcess();
  return halvane::CliMain(argc, argv, halvane::MakeCliSources);
}
