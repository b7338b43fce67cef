// The console companion's entry: the list of the running system.
#include "cli/cli_main.h"
#include "cli/cli_sources.h"

int main(int argc, char** argv) {
  halvane::PrepareCliProcess();
  return halvane::CliMain(argc, argv, halvane::MakeCliSources);
}
