// bench_owners: the parts of one read of the tables, each alone, on the connections open right
// now: the owner pass by the BPF iterator (raw and settled into the owner map), the /proc scan,
// and the tables that run beside the pass: the sock_diag dumps and, turn about with them, the
// BPF iterators over the TCP and UDP tables. Medians of N runs.
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/run_stats.h"
#include "platform/linux/netlink_diag.h"
#include "platform/linux/socket_owner_source.h"
#include "platform/linux/socket_table_records.h"
#include "platform/linux/socket_table_source.h"

namespace halvane::bench {
namespace {

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

double SecondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void PrintRow(const std::string& label, const std::vector<double>& runs, const std::string& note) {
  std::printf("%s%s%s%s  %s\n", PadRight(label, 30).c_str(),
              PadLeft(SecondsText(Median(runs)), 12).c_str(),
              PadLeft(SecondsText(Smallest(runs)), 12).c_str(),
              PadLeft(SecondsText(Largest(runs)), 12).c_str(), note.c_str());
}

int Run(int runs) {
  SocketOwnerSource iteratorSource;
  const bool loaded = iteratorSource.Prepare();
  std::printf("bench_owners: %d runs each, load average %s; the owner iterator: %s\n", runs,
              LoadAverage().c_str(), loaded ? "loaded" : iteratorSource.Describe().c_str());
  std::string reason;
  const auto iterator = SocketHoldingsIterator::Load(kRunningKernelBtf, reason);
  SocketOwnerSource scanSource(OwnerSourceSettings{"/proc", OwnerPassChoice::kProcScanOnly});
  SocketTableSource tableSource(true);
  const bool tablesLoaded = tableSource.Prepare();
  std::printf("the table iterators: %s\n",
              tablesLoaded ? "loaded" : tableSource.FallbackReason().c_str());
  std::vector<double> raw, settled, scan, tcp, udp, tcpIterated, boundOnly, udpIterated;
  std::size_t holdings = 0, owners = 0, sockets = 0, iteratedSockets = 0;
  for (int i = 0; i < runs; ++i) {
    if (iterator && loaded) {
      raw.push_back(SecondsOf([&] {
        holdings = iterator->Read(reason).value_or(std::vector<SocketHolding>()).size();
      }));
      settled.push_back(SecondsOf([&] { owners = iteratorSource.Read().size(); }));
    }
    scan.push_back(SecondsOf([&] { scanSource.Read(); }));
    tcp.push_back(SecondsOf([&] {
      sockets = DumpTcpSocketsOfBothFamilies(DiagExtras::kTcpInfo)
                    .value_or(std::vector<SocketEntry>())
                    .size();
    }));
    udp.push_back(SecondsOf([&] {
      DumpSockets(AF_INET, IPPROTO_UDP);
      DumpSockets(AF_INET6, IPPROTO_UDP);
    }));
    if (!tablesLoaded)
      continue;
    tcpIterated.push_back(SecondsOf([&] {
      iteratedSockets =
          Ipv4SocketsFirst(tableSource.Read(SocketTable::kTcp, true).value_or(SocketsByFamily{}))
              .size();
    }));
    boundOnly.push_back(SecondsOf([&] { DumpBoundOnlyTcpSockets(DiagExtras::kTcpInfo); }));
    udpIterated.push_back(SecondsOf([&] { tableSource.Read(SocketTable::kUdp, false); }));
  }
  std::printf("%s%s%s%s\n", PadRight("measurement", 30).c_str(), PadLeft("median", 12).c_str(),
              PadLeft("min", 12).c_str(), PadLeft("max", 12).c_str());
  if (!raw.empty()) {
    PrintRow("iterator pass (records)", raw, std::to_string(holdings) + " holdings");
    PrintRow("iterator pass (owner map)", settled, std::to_string(owners) + " sockets");
  }
  PrintRow("/proc scan (owner map)", scan, "");
  PrintRow("TCP dump (both families)", tcp, std::to_string(sockets) + " endpoints");
  PrintRow("UDP dumps", udp, "");
  if (!tcpIterated.empty()) {
    PrintRow("TCP iterator (both families)", tcpIterated,
             std::to_string(iteratedSockets) + " endpoints");
    PrintRow("TCP dump of bound-only sockets", boundOnly, "");
    PrintRow("UDP iterator", udpIterated, "");
  }
  return 0;
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  const int runs = argc > 2 && std::string(argv[1]) == "--runs" ? std::atoi(argv[2]) : 5;
  if (runs <= 0) {
    std::fputs("usage: bench_owners [--runs N]\n", stderr);
    return 2;
  }
  return halvane::bench::Run(runs);
}
