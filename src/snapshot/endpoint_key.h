#pragma once
#include <cstdint>
#include <optional>

#include "snapshot/field_values.h"
#include "snapshot/raw_rows.h"
#include "snapshot/rec_text.h"

namespace halvane {

// An endpoint's key as the arrays would hold it: the PID (none when its process could not be
// seen), the local address and port, and for TCP the remote address and port; and its state.
struct EndpointKey {
  Pid pid;
  RecText localIp;
  PortNumber localPort;
  RecText remoteIp;
  PortNumber remotePort;
  std::int32_t state = 0;
};

// A TCP endpoint's traffic so far and its socket (Endpoint::Bytes, Endpoint::SocketId).
struct EndpointTraffic {
  std::optional<TcpByteCounts> bytes;
  std::uint64_t socketId = 0;
};

}  // namespace halvane
