/*
 * Runs the console program. It sets the interface language and parses the options, returning 2 on
 * a parse error or printing the usage with 0 for help. Only then does it build the sources and a
 * ConnectionSnapshot, and hand the run to RunCli with the standard streams, a sleep function and
 * host details. The verbose lines about sources are printed once, after the run or just before an
 * early end.
 */
#include "cli/cli_main.h"

#include <chrono>
#include <exception>
#include <iostream>
#include <thread>
#include <utility>

#include "cli/cli_run.h"
#include "text/ui_text.h"

namespace halvane {

int CliMain(int argc, char** argv, const std::function<CliSources(const CliOptions&)>& makeSources,
            const std::function<void(int status)>& endProcess) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (const std::optional<UiLanguage> language = LanguageArgument(args))
    SetUiLanguage(*language);  // first, so that what is wrong is said in that language
  const CliParseResult parsed = ParseCliOptions(args);
  if (!parsed.error.empty()) {
    std::cerr << "halvane-cli: " << TrFormat("%1（参见 --help）", {parsed.error}) << '\n';
    return 2;
  }
  if (parsed.options.help) {
    std::cout << Tr(kCliUsage);
    return 0;
  }
  const CliSources sources = makeSources(parsed.options);
  // Privilege is asked for before the snapshot is made over the sources.
  sources.identity->EnableDebugPrivilege();
  ConnectionSnapshot snapshot(*sources.tables, *sources.identity);
  bool saidWhereFrom = false;
  const auto sayWhereFrom = [&] {
    // std::exchange marks the lines as said, so a second call prints nothing.
    if (std::exchange(saidWhereFrom, true))
      return;
    if (parsed.options.verbose && sources.describeTables)
      std::cerr << "halvane-cli: socket tables: " << sources.describeTables() << '\n';
    if (parsed.options.verbose && sources.describeOwners)
      std::cerr << "halvane-cli: socket owners: " << sources.describeOwners() << '\n';
  };
  const CliHost host{
      sources.host, sources.system, HALVANE_VERSION,
      [] {
        return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
      },
      [&] {
        // With no endProcess given this does nothing. Otherwise the verbose lines are printed
        // before the call, since the process may end inside it.
        if (!endProcess)
          return;
        sayWhereFrom();
        endProcess(0);
      }};
  // Stays 1 when RunCli throws.
  int status = 1;
  try {
    status = RunCli(
        parsed.options, snapshot, std::cout, std::cerr,
        [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); },
        host);
  } catch (const std::exception& error) {
    // A table that could not be read: what was printed stays, and the status says it failed.
    std::cout.flush();
    std::cerr << "halvane-cli: " << error.what() << '\n';
  }
  sayWhereFrom();
  return status;
}

}  // namespace halvane
