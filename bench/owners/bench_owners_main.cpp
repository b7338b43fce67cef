// bench_owners: the parts of one read of the tables, each alone, on the connections open right
// now: the owner pass by the BPF iterator (raw and settled into the owner map), the /proc scan,
// and the tables that run beside the pass: the sock_diag dumps and, turn about with them, the
// BPF iterators over the TCP and UDP tables. Medians of N runs.
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/part_timing.h"
#include "platform/linux/netlink_diag.h"
#include "platform/linux/socket_owner_source.h"
#include "platform/linux/socket_table_records.h"
#include "platform/linux/socket_table_source.h"

namespace halvane::bench {
namespace {

constexpr std::size_t kLabelWidth = 30;

// Each part is timed alone on every run through SecondsOf. Results are printed as part rows after
// all runs, and the row counts shown come from the last run.
int Run(int runs) {
  SocketOwnerSource iteratorSource;
  const bool loaded = iteratorSource.Prepare();
  std::printf("bench_owners: %d runs each, load average %s; the owner iterator: %s\n", runs,
              LoadAverage().c_str(), loaded ? "loaded" : iteratorSource.Describe().c_str());
  std::string reason;
  const auto iterator = SocketHoldingsIterator::Load(kRunningKernelBtf, reason);
  // This source is forced to the /proc scan, so the scan is timed even where the BPF iterator
  // loads.
  SocketOwnerSource scanSource(OwnerSourceSettings{"/proc", OwnerPassChoice::kProcScanOnly});
  SocketTableSource tableSource(true);
  const bool tablesLoaded = tableSource.Prepare();
  std::printf("the table iterators: %s\n",
              tablesLoaded ? "loaded" : tableSource.FallbackReason().c_str());
  std::vector<double> raw, settled, scan, tcp, udp, tcpIterated, boundOnly, udpIterated;
  std::size_t holdings = 0, owners = 0, sockets = 0, iteratedSockets = 0;
  for (int i = 0; i < runs; ++i) {
    // Both iterator passes are timed only when the holdings iterator loaded and
    // iteratorSource.Prepare succeeded; otherwise raw and settled stay empty.
    if (iterator && loaded) {
      raw.push_back(SecondsOf([&] {
        // A failed read counts as zero holdings instead of ending the bench.
        holdings = iterator->Read(reason).value_or(std::vector<SocketHolding>()).size();
      }));
      settled.push_back(SecondsOf([&] { owners = iteratorSource.Read().size(); }));
    }
    // The scan's result is thrown away; only its time is kept.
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
    // Without the table iterators, the three remaining parts are skipped on every run and their
    // rows are left out of the table.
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
  PrintPartHeader(kLabelWidth);
  // raw and settled are always filled together, so checking raw decides both rows.
  if (!raw.empty()) {
    PrintPartRow("iterator pass (records)", raw, std::to_string(holdings) + " holdings",
                 kLabelWidth);
    PrintPartRow("iterator pass (owner map)", settled, std::to_string(owners) + " sockets",
                 kLabelWidth);
  }
  PrintPartRow("/proc scan (owner map)", scan, "", kLabelWidth);
  PrintPartRow("TCP dump (both families)", tcp, std::to_string(sockets) + " endpoints",
               kLabelWidth);
  PrintPartRow("UDP dumps", udp, "", kLabelWidth);
  if (!tcpIterated.empty()) {
    PrintPartRow("TCP iterator (both families)", tcpIterated,
                 std::to_string(iteratedSockets) + " endpoints", kLabelWidth);
    PrintPartRow("TCP dump of bound-only sockets", boundOnly, "", kLabelWidth);
    PrintPartRow("UDP iterator", udpIterated, "", kLabelWidth);
  }
  return 0;
}

}  // namespace
}  // namespace halvane::bench

int main(int argc, char** argv) {
  // --runs is honoured only as the first two arguments; other arguments are ignored and the
  // default is 5. A non-numeric count gives 0 from atoi and leads to the usage text.
  const int runs = argc > 2 && std::string(argv[1]) == "--runs" ? std::atoi(argv[2]) : 5;
  if (runs <= 0) {
    std::fputs("usage: bench_owners [--runs N]\n", stderr);
    return 2;
  }
  return halvane::bench::Run(runs);
}
