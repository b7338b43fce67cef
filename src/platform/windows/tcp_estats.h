#pragma once
#include "snapshot/table_sources.h"

namespace halvane {

// Gives the TCP rows of `tables` their byte counts from the connections' extended statistics
// (GetPerTcpConnectionEStats / GetPerTcp6ConnectionEStats, TcpConnectionEstatsData:
// DataBytesOut and DataBytesIn). A connection whose collection is off gets it switched on
// (SetPerTcp...EStats, which needs administrator rights) and shows counts from the next read,
// counted from then on. Rows of listening, closed and time-wait sockets, rows whose statistics
// cannot be read and every row where iphlpapi.dll lacks the functions keep no counts.
void AddTcpByteCounts(RawTables& tables);

}  // namespace halvane
