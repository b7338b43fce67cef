/*
 * Adds up the sent and received bytes over one process's open rows, then turns those totals into
 * two detail lines for the dialog.
 */
#include "app/process_traffic.h"

#include "text/ui_text.h"
#include "view/column_table.h"
#include "view/traffic_text.h"

namespace halvane {
namespace {

// Rows whose process refs are separate objects still match when the PID and start time agree.
bool SameProcess(const ConnectionRow& a, const ConnectionRow& b) {
  return a.Process.SharesWith(b.Process) ||
         (a.Process->PID == b.Process->PID && a.Process->StartTime == b.Process->StartTime);
}

}  // namespace

ProcessTraffic SumProcessTraffic(const std::vector<const ConnectionRow*>& rows,
                                 const ConnectionRow& of) {
  ProcessTraffic total;
  for (const ConnectionRow* rec : rows) {
    if (rec == nullptr || rec->Closed || !SameProcess(*rec, of))
      continue;
    const TrafficCount sent = rec->BytesSent;
    const TrafficCount received = rec->BytesReceived;
    // A row missing either count is skipped entirely, so `counted` holds only rows that had both.
    if (!sent || !received)
      continue;
    total.sent += *sent;
    total.received += *received;
    ++total.counted;
  }
  return total;
}

std::vector<DetailsLine> ProcessTrafficLines(const ProcessTraffic& traffic) {
  // When no row counted, no lines are returned, even though the totals are zero.
  if (traffic.counted == 0)
    return {};
  return {
      {TrFormat("%1合计", {Tr(InfoOf(Column::BytesSent).caption)}), ByteCountText(traffic.sent)},
      {TrFormat("%1合计", {Tr(InfoOf(Column::BytesReceived).caption)}),
       ByteCountText(traffic.received)}};
}

}  // namespace halvane
