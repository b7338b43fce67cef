#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "snapshot/field_values.h"
#include "snapshot/matched_mark.h"
#include "snapshot/owner_details.h"
#include "snapshot/process_rec.h"
#include "snapshot/raw_rows.h"
#include "snapshot/rec_text.h"

namespace halvane {

// One endpoint as read from the operating system: addresses and names as text, numbers as
// numbers.
// The endpoints of one process share its identity block.
// UDP elements keep StateCode 0, an empty RemoteIP and no RemotePort.
struct Endpoint {
  std::int32_t StateCode = 0;
  bool Ipv6 = false;    // an IPv6 endpoint: its addresses are in the IPv6 text form
  MatchedMark Matched;  // "ok" once a refresh paired it with a row
  RecText LocalIP;
  PortNumber LocalPort;
  RecText RemoteIP;
  PortNumber RemotePort;
  // The owning process: PID, name, path, version texts, start time (0 when unknown or when no
  // process owns it), whether its program file was deleted, and its owner details.
  ProcessRef Process;
  // The names the services database gives the local and the remote port; empty when none.
  RecText LocalService;
  RecText RemoteService;
  // A TCP connection's traffic so far; none for UDP and where it is not counted.
  std::optional<TcpByteCounts> Bytes;
  // A TCP connection's RawTcpRow::socketId; 0 for UDP.
  std::uint64_t SocketId = 0;
};

using EndpointList = std::vector<Endpoint>;

}  // namespace halvane
