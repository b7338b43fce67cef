#include "refresh/live_measurements.h"

#include <memory>

#include "common/list_harness.h"
#include "platform/linux/free_memory.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/linux_tables.h"

namespace halvane::bench {
namespace {

// Everything one program instance holds: tables, identity, the snapshot and the list.
struct LiveSession {
  LiveSession(bool showLocal, LiveSources sources)
      : tables(std::make_unique<LinuxConnectionTables>(
            "/proc",
            sources.netlinkOnly ? TableSource::kNetlinkOrProcFiles
                                : TableSource::kIteratorsOrNetlink,
            sources.procScanOnly ? OwnerPassChoice::kProcScanOnly
                                 : OwnerPassChoice::kBpfWhenPossible)),
        identity(MakeLinuxProcessIdentity()),
        snapshot(*tables, *identity),
        harness(snapshot, showLocal) {
    identity->EnableDebugPrivilege();
  }

  std::unique_ptr<LinuxConnectionTables> tables;
  std::unique_ptr<IProcessIdentity> identity;
  ConnectionSnapshot snapshot;
  ListHarness harness;
};

// Turn about with the sock_diag tables while the list's come from the iterators.
void MeasureReads(StepReporter& reporter, int runs, LiveSources sources) {
  LiveSession session(true, sources);
  std::unique_ptr<LiveSession> netlink;
  if (session.tables->TablePassDescription() == "bpf iterators")
    netlink = std::make_unique<LiveSession>(true, LiveSources{sources.procScanOnly, true});
  for (int i = 0; i < runs; ++i) {
    reporter.Timed(kReadStep, [&] { session.snapshot.ReadConnectionTables(); });
    if (netlink)
      reporter.Timed(kReadNetlinkStep, [&] { netlink->snapshot.ReadConnectionTables(); });
  }
  reporter.Fact("socket tables", session.tables->TablePassDescription());
  reporter.Fact("socket owners", session.tables->OwnerPassDescription());
  reporter.Fact("tcp rows", std::to_string(session.snapshot.tcpEndpoints.size()));
  reporter.Fact("udp rows", std::to_string(session.snapshot.udpEndpoints.size()));
}

}  // namespace

void MeasureLiveSystem(StepReporter& reporter, int runs, bool showLocal, LiveSources sources) {
  MeasureReads(reporter, runs, sources);
  std::unique_ptr<LiveSession> session;
  for (int i = 0; i < runs; ++i) {
    session.reset();  // one list at a time, so the peak is that of one instance
    session = std::make_unique<LiveSession>(showLocal, sources);
    reporter.Timed(kFillStep, [&] { session->harness.list.FillConnectionList(); });
  }
  reporter.Fact("rows after fill", std::to_string(session->harness.view.RowCount()));
  // Turn about, so a slow phase of the machine falls on both alike.
  for (int i = 0; i < runs; ++i) {
    reporter.Timed(kRefreshStep, [&] { session->harness.list.RefreshConnectionList(); });
    session->snapshot.SetCountTraffic(false);
    reporter.Timed(kRefreshNoTrafficStep, [&] { session->harness.list.RefreshConnectionList(); });
    session->snapshot.SetCountTraffic(true);
  }
  reporter.Fact("rows after refresh", std::to_string(session->harness.view.RowCount()));
  // As the window refreshes: rows noted, tables read and rows paired away from the GUI thread
  // (untimed), then what the GUI thread does.
  for (int i = 0; i < runs; ++i) {
    session->harness.list.NoteRowsForPairing();
    session->snapshot.ReadTablesOnly();
    session->harness.list.PairNotedRows();
    reporter.Timed(kGuiShareStep, [&] {
      session->harness.list.MergeSnapshot();
      session->snapshot.ReleaseTables();
      ReturnFreeMemoryToSystem();
    });
  }
  reporter.Fact("programs", session->harness.window.appCount);
}

}  // namespace halvane::bench
