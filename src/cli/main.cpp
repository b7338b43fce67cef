// The console companion's entry: the list of the running system.
#include <cstdlib>
#include <ios>
#include <iostream>

#include "cli/cli_main.h"
#include "cli/cli_sources.h"

int main(int argc, char** argv) {
  // First: unsyncing the standard streams gives them new buffers, which would replace the ones
  // the platform sets.
  std::ios::sync_with_stdio(false);
  halvane::PrepareCliProcess();
  // Once everything is printed the process ends without freeing the list row by row.
  return halvane::CliMain(argc, argv, halvane::MakeCliSources, [](int status) {
    std::cout.flush();
    std::cerr.flush();
    std::_Exit(status);
  });
}
