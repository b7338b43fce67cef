#pragma once
#include <cstdint>

#include "snapshot/field_values.h"
#include "snapshot/owner_details.h"
#include "snapshot/process_rec.h"
#include "snapshot/rec_text.h"

namespace halvane {

// The record of one view row. Only StateCode, Mark, Closed, the traffic fields, SocketId and
// RemoteHost change after the row was added. Numbers stay numbers; the view writes their text.
struct ConnectionRow {
  RecText Protocol;  // "TCP", "UDP", "TCPv6" or "UDPv6" (protocol_text.h)
  // TCP of either family: the state as the platform numbers it (TcpStateText); UDP: 0.
  std::int32_t StateCode = 0;
  RecText LocalIP;
  PortNumber LocalPort;
  RecText RemoteIP;       // empty for UDP
  PortNumber RemotePort;  // none for UDP
  // The owning process (PID, name, path, description, company, start time, whether its program
  // was deleted, who runs it), shared by the rows of one process that one snapshot added.
  ProcessRef Process;
  RecText Mark;  // "add", "md" or empty
  // The services database's names of its ports.
  RecText LocalService;
  RecText RemoteService;
  // The endpoint was gone at the last refresh: the row stays until the next one, its state shown
  // as kClosedRowState and no mark, to show what closed. It is no connection: it counts nowhere,
  // pairs with no endpoint and offers no command.
  bool Closed = false;
  // A TCP connection's traffic, none when unknown (UDP, or not counted): the bytes it sent and
  // received so far, updated at every refresh, and the bytes per second between the last two
  // refreshes (none on the first sight and after a counter went down).
  TrafficCount BytesSent;
  TrafficCount BytesReceived;
  TrafficCount SendRate;
  TrafficCount ReceiveRate;
  // A TCP connection's socket as the platform knows it (Endpoint::SocketId), updated at every
  // refresh: closing the connection names it.
  std::uint64_t SocketId = 0;
  // The remote address's host name as shown (ShownHostName), filled in on the GUI thread as the
  // reverse lookups answer while "解析主机名" is on; empty: none known, or the option is off.
  RecText RemoteHost;
};

}  // namespace halvane
