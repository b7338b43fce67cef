/*
 * Chooses a row's state text: the closed marker first, empty for non-TCP, else the TCP state's
 * name.
 */
#include "connlist/tcp_state_text.h"

#include "connlist/protocol_text.h"
#include "text/ui_text.h"

namespace halvane {

std::string_view StateTextOf(const ConnectionRow& row) {
  if (row.Closed)
    return Tr(kClosedRowState);
  if (!IsTcpProtocol(row.Protocol.view()))
    return {};
  return TcpStateText(row.StateCode);
}

}  // namespace halvane
