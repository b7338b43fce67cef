// bench_owners: the parts of one read of the tables, each alone, on the connections open right
// now: the owner pass by the BPF iterator (raw and settled into the owner map), the /proc scan,
// and the sock_diag dumps that run beside the pass. Medians of N runs.
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/run_stats.h"
#include "platform/linux/netlink_diag.h"
#include "platform/linux/socket_owner_source.h"

namespace halvane::bench {
namespace {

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
  std::printf("bench_owners: %d runs each; the iterator: %s\n", runs,
              loaded ? "loaded" : iteratorSource.Describe().c_str());
  std::string reason;
  const auto iterator =
      SocketHoldingsIterator::Load(SocketHoldingsIterator::kKernelBtfPath, reason);
  SocketOwnerSource scanSource(OwnerSourceSettings{"/proc", OwnerPassChoice::kProcScanOnly});
  std::vector<double> raw, settled, scan, tcp, udp;
  std::size_t holdings = 0, owners = 0, sockets = 0;
  for (int i = 0; i < runs; ++i) {
    if (iterator && loaded) {
      raw.push_back(SecondsOf([&] {
        holdings = iterator->Read(reason).value_or(std::vector<SocketHolding>()).size();
      }));
      settled.push_back(SecondsOf([&] { owners = iteratorSource.Read().size(); }));
    }
    scan.push_back(SecondsOf([&] { scanSource.Read(); }));
    tcp.push_back(SecondsOf([&] {
      sockets = DumpTcpSocketsOfBothFamilies().value_or(std::vector<SocketEntry>()).size();
    }));
    udp.push_back(SecondsOf([&] {
      DumpSockets(AF_INET, IPPROTO_UDP);
      DumpSockets(AF_INET6, IPPROTO_UDP);
    }));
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
