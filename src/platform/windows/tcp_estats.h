#pragma once
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
#include <tcpestats.h>
// clang-format on

#include "snapshot/table_sources.h"

namespace halvane {

using GetEStats4 = ULONG(WINAPI*)(PMIB_TCPROW, TCP_ESTATS_TYPE, PUCHAR, ULONG, ULONG, PUCHAR, ULONG,
                                  ULONG, PUCHAR, ULONG, ULONG);
using SetEStats4 = ULONG(WINAPI*)(PMIB_TCPROW, TCP_ESTATS_TYPE, PUCHAR, ULONG, ULONG, ULONG);
using GetEStats6 = ULONG(WINAPI*)(PMIB_TCP6ROW, TCP_ESTATS_TYPE, PUCHAR, ULONG, ULONG, PUCHAR,
                                  ULONG, ULONG, PUCHAR, ULONG, ULONG);
using SetEStats6 = ULONG(WINAPI*)(PMIB_TCP6ROW, TCP_ESTATS_TYPE, PUCHAR, ULONG, ULONG, ULONG);

// The four calls of the extended statistics; a null one is missing.
struct EStatsEntryPoints {
  GetEStats4 get4 = nullptr;
  SetEStats4 set4 = nullptr;
  GetEStats6 get6 = nullptr;
  SetEStats6 set6 = nullptr;
};

// The calls as iphlpapi.dll has them, bound once.
const EStatsEntryPoints& SystemEStatsEntryPoints();

// Gives the TCP rows of `tables` their byte counts from the connections' extended statistics
// (GetPerTcpConnectionEStats / GetPerTcp6ConnectionEStats, TcpConnectionEstatsData:
// DataBytesOut and DataBytesIn). A connection whose collection is off gets it switched on
// (SetPerTcp...EStats, which needs administrator rights) and shows counts from the next read,
// counted from then on. Rows of listening, closed and time-wait sockets, rows whose statistics
// cannot be read and every row where a call is missing keep no counts.
void AddTcpByteCounts(RawTables& tables, const EStatsEntryPoints& entries);
// The same through the system's calls.
void AddTcpByteCounts(RawTables& tables);

}  // namespace halvane
