#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "snapshot/raw_rows.h"
#include "snapshot/table_sources.h"

namespace halvane {

// Decoders of the Windows IP Helper blocks (little-endian 32-bit fields):
// MIB_TCPTABLE2: count, then rows of state, local addr, local port, remote addr, remote port,
// owning PID, offload state (28 bytes). MIB_UDPTABLE_OWNER_PID: count, then rows of local addr,
// local port, owning PID (12 bytes). A port is the first two bytes of its field, network order.
// A block shorter than its count claims yields only the whole rows it holds.
std::vector<RawTcpRow> DecodeTcpTable2(std::span<const std::byte> block);
std::vector<RawUdpRow> DecodeUdpTableOwnerPid(std::span<const std::byte> block);

// MIB_TCP6TABLE_OWNER_PID: count, then rows of local address (16 bytes), local scope, local port,
// remote address (16 bytes), remote scope, remote port, state, owning PID (56 bytes).
// MIB_UDP6TABLE_OWNER_PID: count, then rows of local address (16 bytes), local scope, local
// port, owning PID (28 bytes). Ports and short blocks as above. The rows are appended to
// `into`: a row whose local address is IPv4-mapped (IPv4 traffic of a dual-mode socket) as an
// IPv4 row with the IPv4 addresses, every other row as an IPv6 row.
void DecodeTcp6TableOwnerPid(std::span<const std::byte> block, RawTables& into);
void DecodeUdp6TableOwnerPid(std::span<const std::byte> block, RawTables& into);

}  // namespace halvane
