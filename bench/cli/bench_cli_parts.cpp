// bench_cli_parts: the console companion's own costs around the list, each alone, on the running
// system: its start-up as a process, loading the BPF iterator programs (one after the other and
// side by side), the services database, the package index, the identity of the processes that
// hold sockets now, and the CSV of 200,000 synthetic rows: formatted whole, and written piece by
// piece with a second thread as halvane-cli writes it. Medians of N runs.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "cli/csv_output.h"
#include "common/filled_synthetic_list.h"
#include "common/part_timing.h"
#include "common/timed_process.h"
#include "platform/linux/linux_identity.h"
#include "platform/linux/linux_tables.h"
#include "platform/linux/package_index.h"
#include "platform/linux/root_files.h"
#include "platform/linux/socket_holdings_iterator.h"
#include "platform/linux/socket_table_iterator.h"
#include "snapshot/port_services.h"
#include "view/row_format.h"

namespace halvane::bench {
namespace {

// The same width is passed to PrintPartHeader and to every PrintPartRow, so the labels line up
// under the header.
constexpr std::size_t kLabelWidth = 40;
// The row count given to FilledSyntheticList; the CSV row label in Run spells out 200,000, so the
// two must change together.
constexpr std::size_t kCsvRows = 200000;
// A fixed seed makes every run format the same synthetic rows.
constexpr std::uint64_t kSeed = 20240601;
// A start-up run longer than this is killed and left out of the start-up timings.
constexpr double kMaxProcessSeconds = 30;

// The processes that hold the sockets open now.
std::set<std::uint32_t> SocketHolders() {
  LinuxConnectionTables tables;
  // One read of the four tables; rows with pid 0 are skipped, and the set removes duplicates, so a
  // process holding many sockets is looked up only once per round.
  const RawTables raw = tables.ReadTables();
  std::set<std::uint32_t> pids;
  // The auto parameter lets one lambda walk each of the four tables.
  const auto collect = [&](const auto& rows) {
    for (const auto& row : rows)
      if (row.pid != 0)
        pids.insert(row.pid);
  };
  collect(raw.tcp);
  collect(raw.tcp6);
  collect(raw.udp);
  collect(raw.udp6);
  return pids;
}

// What ConnectionSnapshot asks of the identity for each process that holds a socket.
void LookUpIdentities(IProcessIdentity& identity, const std::set<std::uint32_t>& pids) {
  // The snapshot is created inside the timed work, so its cost is part of each identity
  // measurement.
  const std::unique_ptr<IProcessSnapshot> processes = identity.CreateProcessSnapshot();
  for (const std::uint32_t pid : pids) {
    // The results are thrown away; only the time these calls take is measured.
    processes->GetProcessNameByPid(pid);
    const std::string path = identity.GetProcessPathByPid(pid);
    std::string company;
    identity.GetFileVersionStrings(path, company);
    identity.ProcessStartTime(pid);
    identity.GetProcessDetails(pid);
  }
}

// Returns an empty string on success, otherwise the reason Load gave, so the caller can keep that
// text as the failure.
std::string LoadTableIterators() {
  std::string reason;
  return SocketTableIterator::Load(kRunningKernelBtf, reason) ? "" : reason;
}

std::string LoadOwnerIterator() {
  std::string reason;
  return SocketHoldingsIterator::Load(kRunningKernelBtf, reason) ? "" : reason;
}

struct Parts {
  std::vector<double> startUp, tableLoad, ownerLoad, bothLoads, services, packages, identity,
      identityAgain, csv, write;
  std::string loadFailure;
  std::size_t packageCount = 0, pathCount = 0, csvBytes = 0;
};

// Before anything large is held: a fork copies the page tables of the process.
void MeasureStartUp(const std::string& cli, int runs, Parts& parts) {
  for (int i = 0; i < runs; ++i) {
    const ProcessRun help = RunTimedProcess({cli, "--help"}, kMaxProcessSeconds);
    if (!help.failed && !help.overran)
      parts.startUp.push_back(help.seconds);
  }
}

void MeasureRound(const std::set<std::uint32_t>& pids, const FilledSyntheticList& rows,
                  Parts& parts) {
  // After any load fails, loadFailure is non-empty and every later round skips all three load
  // timings; Run then prints the failure in place of their rows.
  if (parts.loadFailure.empty()) {
    parts.tableLoad.push_back(SecondsOf([&] { parts.loadFailure = LoadTableIterators(); }));
    // Appended rather than assigned, so a failure from the table load in the line above is kept.
    parts.ownerLoad.push_back(SecondsOf([&] { parts.loadFailure += LoadOwnerIterator(); }));
    // The owner iterator loads on a second thread while the table iterators load on this one;
    // neither failure text is kept here.
    parts.bothLoads.push_back(SecondsOf([&] {
      std::thread owners(LoadOwnerIterator);
      LoadTableIterators();
      owners.join();
    }));
  }
  parts.services.push_back(
      SecondsOf([] { PortServices(ReadFileBytes("/etc/services", 1 << 20)).empty(); }));
  parts.packages.push_back(SecondsOf([&] {
    const PackageIndex index = PackageIndex::Build("/");
    // The counts are overwritten each round, so the note shows those of the last build.
    parts.packageCount = index.PackageCount();
    parts.pathCount = index.PathCount();
  }));
  // One identity object serves both timings: the first pays for reading its indexes, and the
  // second reuses whatever the object kept.
  LinuxProcessIdentity identity;
  parts.identity.push_back(SecondsOf([&] { LookUpIdentities(identity, pids); }));
  parts.identityAgain.push_back(SecondsOf([&] { LookUpIdentities(identity, pids); }));
  // Declared outside the lambda so its size can be reported after the timing.
  std::string csv;
  parts.csv.push_back(SecondsOf([&] { csv = FormatCsv(rows.records); }));
  parts.csvBytes = csv.size();
  // Opened before the timed lambda, so the cost of opening /dev/null is not counted in the write
  // timings.
  std::ofstream devNull("/dev/null", std::ios::binary);
  parts.write.push_back(SecondsOf([&] { WriteCsv(rows.records, devNull); }));
}

int Run(int runs, const std::string& cli) {
  // The load average is printed before and after the runs, so a busy machine shows up beside the
  // figures.
  std::printf("bench_cli_parts: %d runs each, load average %s\n", runs, LoadAverage().c_str());
  Parts parts;
  // Start-up runs first, before the socket holders and the 200,000 rows are held in memory.
  MeasureStartUp(cli, runs, parts);
  // The holders are read once, so every round looks up the same set of processes.
  const std::set<std::uint32_t> pids = SocketHolders();
  // false keeps the view's sort column, so the records come in sorted order.
  const FilledSyntheticList rows(kCsvRows, kSeed, false);
  for (int i = 0; i < runs; ++i)
    MeasureRound(pids, rows, parts);
  PrintPartHeader(kLabelWidth);
  PrintPartRow("start-up (halvane-cli --help)", parts.startUp, "", kLabelWidth);
  if (parts.loadFailure.empty()) {
    PrintPartRow("load: table iterators (tcp, udp)", parts.tableLoad, "", kLabelWidth);
    PrintPartRow("load: owner iterator (task_file)", parts.ownerLoad, "", kLabelWidth);
    PrintPartRow("load: both side by side", parts.bothLoads, "", kLabelWidth);
  } else {
    std::printf("iterators not loaded: %s\n", parts.loadFailure.c_str());
  }
  PrintPartRow("services database", parts.services, "", kLabelWidth);
  PrintPartRow("package index", parts.packages,
               std::to_string(parts.packageCount) + " packages, " +
                   std::to_string(parts.pathCount) + " paths",
               kLabelWidth);
  PrintPartRow("identity (new: indexes read)", parts.identity,
               std::to_string(pids.size()) + " processes", kLabelWidth);
  PrintPartRow("identity (indexes kept)", parts.identityAgain, "", kLabelWidth);
  PrintPartRow("CSV of 200,000 rows, formatted whole", parts.csv,
               std::to_string(parts.csvBytes) + " bytes", kLabelWidth);
  PrintPartRow("the same written in pieces (WriteCsv)", parts.write, "to /dev/null", kLabelWidth);
  std::printf("load average after: %s\n", LoadAverage().c_str());
  return 0;
}

}  // namespace
}  // namespace halvane::bench

// Arguments come in pairs. The loop never reads a lone trailing argument, and the check on even
// argc catches it: "bench_cli_parts --runs" has argc 2, so the loop body never runs and usage is
// printed.
int main(int argc, char** argv) {
  int runs = 5;
  // By default the program is looked for beside this benchmark's own binary.
  std::string cli = halvane::bench::ProgramDirectory() + "/halvane-cli";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    if (arg == "--runs")
      runs = std::atoi(argv[i + 1]);
    else if (arg == "--cli")
      cli = argv[i + 1];
    else
      runs = 0;
  }
  if (runs <= 0 || argc % 2 == 0) {
    std::fputs("usage: bench_cli_parts [--runs N] [--cli PATH]\n", stderr);
    return 2;
  }
  return halvane::bench::Run(runs, cli);
}
