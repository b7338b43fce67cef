// bench_cli_parts: the console companion's own costs around the list, each alone, on the running
// system: its start-up as a process, loading the BPF iterator programs (one after the other and
// side by side), the services database, the package index, the identity of the processes that
// hold sockets now, and the CSV of 200,000 synthetic rows formatted and written. Medians of N
// runs.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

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

constexpr std::size_t kLabelWidth = 40;
constexpr std::size_t kCsvRows = 200000;
constexpr std::uint64_t kSeed = 20240601;
constexpr double kMaxProcessSeconds = 30;

// The processes that hold the sockets open now.
std::set<std::uint32_t> SocketHolders() {
  LinuxConnectionTables tables;
  const RawTables raw = tables.ReadTables();
  std::set<std::uint32_t> pids;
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
  const std::unique_ptr<IProcessSnapshot> processes = identity.CreateProcessSnapshot();
  for (const std::uint32_t pid : pids) {
    processes->GetProcessNameByPid(pid);
    const std::string path = identity.GetProcessPathByPid(pid);
    std::string company;
    identity.GetFileVersionStrings(path, company);
    identity.ProcessStartTime(pid);
    identity.GetProcessDetails(pid);
  }
}

std::string LoadTableIterators() {
  std::string reason;
  return SocketTableIterator::Load(kRunningKernelBtf, reason) ? "" : reason;
}

std::string LoadOwnerIterator() {
  std::string reason;
  return SocketHoldingsIterator::Load(kRunningKernelBtf, reason) ? "" : reason;
}

void WriteAll(int fd, const std::string& text) {
  for (std::size_t done = 0; done < text.size();) {
    const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
    if (wrote <= 0)
      return;
    done += static_cast<std::size_t>(wrote);
  }
}

struct Parts {
  std::vector<double> startUp, tableLoad, ownerLoad, bothLoads, services, packages, identity,
      identityAgain, csv, write;
  std::string loadFailure;
  std::size_t packageCount = 0, pathCount = 0, csvBytes = 0;
};

void MeasureRound(const std::string& cli, const std::set<std::uint32_t>& pids,
                  const FilledSyntheticList& rows, Parts& parts) {
  const ProcessRun help = RunTimedProcess({cli, "--help"}, kMaxProcessSeconds);
  if (!help.failed && !help.overran)
    parts.startUp.push_back(help.seconds);
  if (parts.loadFailure.empty()) {
    parts.tableLoad.push_back(SecondsOf([&] { parts.loadFailure = LoadTableIterators(); }));
    parts.ownerLoad.push_back(SecondsOf([&] { parts.loadFailure += LoadOwnerIterator(); }));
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
    parts.packageCount = index.PackageCount();
    parts.pathCount = index.PathCount();
  }));
  LinuxProcessIdentity identity;
  parts.identity.push_back(SecondsOf([&] { LookUpIdentities(identity, pids); }));
  parts.identityAgain.push_back(SecondsOf([&] { LookUpIdentities(identity, pids); }));
  std::string csv;
  parts.csv.push_back(SecondsOf([&] { csv = FormatCsv(rows.records); }));
  parts.csvBytes = csv.size();
  const int devNull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  parts.write.push_back(SecondsOf([&] { WriteAll(devNull, csv); }));
  ::close(devNull);
}

int Run(int runs, const std::string& cli) {
  std::printf("bench_cli_parts: %d runs each, load average %s\n", runs, LoadAverage().c_str());
  const std::set<std::uint32_t> pids = SocketHolders();
  const FilledSyntheticList rows(kCsvRows, kSeed, false);
  Parts parts;
  for (int i = 0; i < runs; ++i)
    MeasureRound(cli, pids, rows, parts);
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
  PrintPartRow("CSV of 200,000 rows", parts.csv, std::to_string(parts.csvBytes) + " bytes",
               kLabelWidth);
  PrintPartRow("CSV written to /dev/null", parts.write, "", kLabelWidth);
  std::printf("load average after: %s\n", LoadAverage().c_str());
  return 0;
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  int runs = 5;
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
