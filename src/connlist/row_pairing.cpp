#include "connlist/row_pairing.h"

#include "connlist/endpoint_index.h"
#include "connlist/protocol_text.h"
#include "connlist/tcp_state_text.h"

namespace halvane {
namespace {
constexpr const char* kLoopback = "127.0.0.1";
constexpr const char* kLoopback6 = "::1";
}  // namespace

bool IsLoopbackRow(const ConnectionRow& rec) {
  return (rec.LocalIP == kLoopback && rec.RemoteIP == kLoopback) ||
         (rec.LocalIP == kLoopback6 && rec.RemoteIP == kLoopback6);
}

// The indexes live only for the pairing, so their memory is free again before the view places
// the new rows.
RowPairing PairRows(const std::vector<const ConnectionRow*>& rows, bool showLocal,
                    EndpointList& tcp, EndpointList& udp) {
  EndpointIndex tcpIndex(tcp, Transport::Tcp);
  EndpointIndex udpIndex(udp, Transport::Udp);
  RowPairing pairing = PairRows(rows, showLocal, tcpIndex, udpIndex);
  // The paired endpoints are marked once every row is paired, in array order.
  tcpIndex.MarkTaken();
  udpIndex.MarkTaken();
  return pairing;
}

RowPairing PairRows(const std::vector<const ConnectionRow*>& rows, bool showLocal,
                    EndpointIndex& tcpIndex, EndpointIndex& udpIndex) {
  RowPairing pairing;
  for (std::uint32_t i = 0; i < rows.size(); ++i) {
    const ConnectionRow& r = *rows[i];
    // A closed row stands for an endpoint that went: it never takes a new one.
    if (r.Closed) {
      pairing.removed.push_back(i);
      continue;
    }
    const bool isTcp = IsTcpProtocol(r.Protocol);
    EndpointIndex& index = isTcp ? tcpIndex : udpIndex;
    const std::uint32_t e = index.FirstFree(r);
    // A loopback connection hidden by the option ends the search unpaired: the row goes.
    if (e == EndpointIndex::kNone || (isTcp && !showLocal && IsLoopbackRow(r))) {
      pairing.removed.push_back(i);
      continue;
    }
    index.Take(e);
    const std::int32_t state = index.StateCodeOf(e);
    if (isTcp)
      pairing.keptTcp.push_back({i, e, state});
    // A kept row loses its mark, and is marked "md" when its state changed.
    if (isTcp && (!r.Mark.empty() || state != r.StateCode))
      pairing.changed.push_back({i, e, state});
    if (!r.Process->ProcessPath.empty())
      pairing.programs.Collect(r.Process->ProcessName);
  }
  return pairing;
}

}  // namespace halvane
