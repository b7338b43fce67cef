#pragma once
#include "snapshot/endpoint.h"

namespace halvane {

// Rows that come already in display text instead of from this machine's tables: another
// machine's list, for instance. A snapshot that has one reads from it alone.
class IRowSource {
 public:
  virtual ~IRowSource() = default;
  // Replaces both arrays with the current endpoints (IPv4 and IPv6 mixed, Endpoint::Ipv6 set);
  // called on the reading thread, one call at a time.
  virtual void ReadRows(EndpointList& tcp, EndpointList& udp) = 0;
};

}  // namespace halvane
