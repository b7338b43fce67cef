// bench_refresh: on the same live load, the full refresh and the first fill next to
// halvane-cli --csv, ss -tanp and ss -tan, each as the median of several runs.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "common/guarded_child.h"
#include "common/measured_row.h"
#include "common/part_timing.h"
#include "common/run_stats.h"
#include "common/timed_process.h"
#include "refresh/cli_owner_pass.h"
#include "refresh/live_measurements.h"

namespace halvane::bench {
namespace {

const char* const kUsage =
    "usage: bench_refresh [--runs N] [--max-seconds S] [--cli PATH] [--other-cli PATH2]\n"
    "                     [--hide-local] [--list-only] [--proc-scan] [--netlink]\n"
    "Measures, on the connections open right now: reading the tables with their owners and\n"
    "identities, the first fill, the full refresh, and the processes halvane-cli --csv,\n"
    "ss -tanp and ss -tan. N runs each (default 5); a measurement whose run takes longer than\n"
    "S seconds (default 60) is skipped. PATH defaults to halvane-cli beside this program;\n"
    "PATH2, another build of it (an earlier one), is timed beside it, round by round.\n"
    "--list-only measures the list alone, without the processes. The list reads the owners with\n"
    "the BPF iterator when this process may load it; --proc-scan makes it scan /proc instead.\n"
    "Its tables come from the BPF iterators when it may load them, and each read of the tables\n"
    "is then followed by one with the sock_diag dumps; --netlink makes the list use the dumps.\n";

// Defaults match the usage text: 5 runs and 60 s per run. --hide-local clears showLocal, which
// starts out true.
struct RefreshOptions {
  int runs = 5;
  double maxSeconds = 60;
  std::string cli;
  std::string otherCli;  // none when empty
  bool showLocal = true;
  bool listOnly = false;
  LiveSources sources;
};

bool ParseOptions(int argc, char** argv, RefreshOptions& options) {
  // The default program is set before parsing so that --cli can replace it.
  options.cli = ProgramDirectory() + "/halvane-cli";
  // An unknown argument, or a valued option given as the last argument, fails the parse and shows
  // the usage. A repeated option keeps its last value.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--runs" && hasValue) {
      options.runs = std::atoi(argv[++i]);
    } else if (arg == "--max-seconds" && hasValue) {
      options.maxSeconds = std::atof(argv[++i]);
    } else if (arg == "--cli" && hasValue) {
      options.cli = argv[++i];
    } else if (arg == "--other-cli" && hasValue) {
      options.otherCli = argv[++i];
    } else if (arg == "--hide-local") {
      options.showLocal = false;
    } else if (arg == "--list-only") {
      options.listOnly = true;
    } else if (arg == "--proc-scan") {
      options.sources.procScanOnly = true;
    } else if (arg == "--netlink") {
      options.sources.netlinkOnly = true;
    } else {
      return false;
    }
  }
  // atoi and atof give 0 for non-numbers, so a bad count or limit fails here.
  return options.runs > 0 && options.maxSeconds > 0;
}

struct ProcessCase {
  std::string label;
  std::vector<std::string> argv;
};

// Round by round, so a slow phase of the machine falls on every command alike.
std::vector<MeasuredRow> MeasureProcesses(const std::vector<ProcessCase>& cases,
                                          const RefreshOptions& options) {
  // Labels are set up front so that commands that overran or failed still get a row.
  std::vector<MeasuredRow> rows(cases.size());
  for (std::size_t c = 0; c < cases.size(); ++c)
    rows[c].label = cases[c].label;
  for (int round = 0; round < options.runs; ++round) {
    for (std::size_t c = 0; c < cases.size(); ++c) {
      // Once a command has overrun or failed, it is not run again in later rounds.
      if (!rows[c].status.empty())
        continue;
      const ProcessRun run = RunTimedProcess(cases[c].argv, options.maxSeconds);
      // Peak RSS is the largest over every run, failed or overrun ones included.
      rows[c].peakRssKb = std::max(rows[c].peakRssKb, run.peakRssKb);
      if (run.overran)
        rows[c].status = SkippedText(options.maxSeconds);
      else if (run.failed)
        rows[c].status = "failed";
      else
        rows[c].runs.push_back(run.seconds);
    }
  }
  return rows;
}

// Gives 0 when the label is missing or unmeasured, and PrintTable takes 0 as "no reference".
double MedianOf(const std::vector<MeasuredRow>& rows, const std::string& label) {
  for (const MeasuredRow& row : rows)
    if (row.label == label && row.Measured())
      return Median(row.runs);
  return 0;
}

void PrintTable(const std::vector<MeasuredRow>& rows) {
  const double refresh = MedianOf(rows, kRefreshStep);
  const double ssFull = MedianOf(rows, "ss -tanp");
  std::printf("%s%s%s%s%s%s%s%s\n", PadRight("measurement", 26).c_str(), PadLeft("runs", 5).c_str(),
              PadLeft("median", 12).c_str(), PadLeft("min", 12).c_str(), PadLeft("max", 12).c_str(),
              PadLeft("vs refresh", 12).c_str(), PadLeft("vs ss -tanp", 13).c_str(),
              PadLeft("peak RSS", 11).c_str());
  for (const MeasuredRow& row : rows) {
    std::string line = PadRight(row.label, 26) + PadLeft(std::to_string(row.runs.size()), 5);
    if (row.Measured()) {
      const double median = Median(row.runs);
      line += PadLeft(SecondsText(median), 12) + PadLeft(SecondsText(Smallest(row.runs)), 12) +
              PadLeft(SecondsText(Largest(row.runs)), 12) +
              PadLeft(RatioText(median, refresh), 12) + PadLeft(RatioText(median, ssFull), 13);
    } else {
      // Three spaces plus 58 characters match the five number columns (4 × 12 + 13 = 61), so peak
      // RSS stays aligned.
      line += "   " + PadRight(row.status, 58);
    }
    line += PadLeft(row.peakRssKb > 0 ? MegabytesText(row.peakRssKb) : "-", 11);
    std::printf("%s\n", line.c_str());
  }
  // Ratio lines print only when both medians exist.
  if (refresh > 0 && ssFull > 0)
    std::printf("\nfull refresh / ss -tanp = %.3f\n", refresh / ssFull);
  const double withoutTraffic = MedianOf(rows, kRefreshNoTrafficStep);
  if (refresh > 0 && withoutTraffic > 0)
    std::printf("full refresh with traffic / without = %.3f\n", refresh / withoutTraffic);
}

std::string FactOf(const GuardedOutcome& outcome, const std::string& key) {
  const auto found = outcome.facts.find(key);
  return found == outcome.facts.end() ? "?" : found->second;
}

int Run(const RefreshOptions& options) {
  std::printf("bench_refresh: %d runs each, at most %g s a run; load average %s\n", options.runs,
              options.maxSeconds, LoadAverage().c_str());
  // Flushed so the header is written out before the guarded run starts.
  std::fflush(stdout);
  // The live measurements run under RunGuarded with the per-run limit. The outcome's runs and
  // facts feed both the table and the summary lines.
  const GuardedOutcome live = RunGuarded(
      [&](StepReporter& reporter) {
        MeasureLiveSystem(reporter, options.runs, options.showLocal, options.sources);
      },
      options.maxSeconds);
  std::vector<MeasuredRow> rows;
  // This loop sets the order of these rows in the table.
  for (const char* step : {kReadStep, kReadNetlinkStep, kFillStep, kRefreshStep,
                           kRefreshNoTrafficStep, kGuiShareStep}) {
    // The sock_diag reads come only beside reads through the iterators.
    if (step != kReadNetlinkStep || live.runs.contains(step))
      rows.push_back(RowOfStep(live, step, options.maxSeconds));
  }
  if (!options.listOnly) {
    // --hide-local is passed on so the CLI lists the same rows as the list.
    const auto csvRun = [&](const std::string& program) {
      std::vector<std::string> cli = {program, "--csv"};
      if (!options.showLocal)
        cli.push_back("--hide-local");
      return cli;
    };
    // Commands are timed in this order within each round.
    std::vector<ProcessCase> cases = {{"halvane-cli --csv", csvRun(options.cli)}};
    if (!options.otherCli.empty())
      cases.push_back({"other halvane-cli --csv", csvRun(options.otherCli)});
    cases.push_back({"ss -tanp", {"ss", "-tanp"}});
    cases.push_back({"ss -tan", {"ss", "-tan"}});
    const std::vector<MeasuredRow> processes = MeasureProcesses(cases, options);
    rows.insert(rows.end(), processes.begin(), processes.end());
  }
  // Runs the CLI once more to read which passes it used; with --list-only this is skipped and
  // nothing of it is printed.
  const CliPasses cliPasses = options.listOnly ? CliPasses{} : CliPassesOf(options.cli);
  std::printf("socket tables: %s in the list", FactOf(live, "socket tables").c_str());
  if (!options.listOnly)
    std::printf(", %s in halvane-cli", cliPasses.tables.c_str());
  std::printf("\nsocket owners: %s in the list", FactOf(live, "socket owners").c_str());
  if (!options.listOnly)
    std::printf(", %s in halvane-cli", cliPasses.owners.c_str());
  std::printf("\n");
  std::printf(
      "tables: %s TCP rows, %s UDP rows; list: %s rows after the fill, %s after the "
      "refresh, %s programs\n\n",
      FactOf(live, "tcp rows").c_str(), FactOf(live, "udp rows").c_str(),
      FactOf(live, "rows after fill").c_str(), FactOf(live, "rows after refresh").c_str(),
      FactOf(live, "programs").c_str());
  PrintTable(rows);
  std::printf(
      "(the rows before halvane-cli run in one process; their peak RSS is that "
      "process's)\n");
  // Only a failed live run sets exit status 1; failed commands show up in their rows instead.
  return live.failed ? 1 : 0;
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  halvane::bench::RefreshOptions options;
  // Bad options print the usage to standard error and exit with status 2.
  if (!halvane::bench::ParseOptions(argc, argv, options)) {
    std::fputs(halvane::bench::kUsage, stderr);
    return 2;
  }
  return halvane::bench::Run(options);
}
