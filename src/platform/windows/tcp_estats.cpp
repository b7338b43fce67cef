/*
 * Fills in the byte counts of the TCP rows in a snapshot from each connection's extended
 * statistics. The four statistics calls are bound from iphlpapi.dll once per process. For each row
 * in a state that can carry data, the row is rebuilt as the IP helper's MIB row and its data
 * counts are asked for. A connection whose collection is off has it switched on and shows no
 * counts until a later snapshot reads it again.
 */
#include "platform/windows/tcp_estats.h"

#include <cstring>
#include <optional>

#include "platform/windows/tcp_row_fields.h"

namespace halvane {
namespace {

// A name the library does not export gives a null pointer, which CountsOf treats as a missing
// call.
template <typename Function>
Function Bound(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

const EStatsEntryPoints& SystemEStatsEntryPoints() {
  // Where iphlpapi.dll cannot be loaded, all four calls stay null, so no row gets counts.
  static const EStatsEntryPoints entries = [] {
    EStatsEntryPoints bound;
    if (const HMODULE library = LoadLibraryW(L"iphlpapi.dll")) {
      bound.get4 = Bound<GetEStats4>(library, "GetPerTcpConnectionEStats");
      bound.set4 = Bound<SetEStats4>(library, "SetPerTcpConnectionEStats");
      bound.get6 = Bound<GetEStats6>(library, "GetPerTcp6ConnectionEStats");
      bound.set6 = Bound<SetEStats6>(library, "SetPerTcp6ConnectionEStats");
    }
    return bound;
  }();
  return entries;
}

namespace {

// Only a connection that carries or carried data has statistics worth asking for.
bool MayCarryData(std::int32_t state) {
  // The raw state is compared against the MIB_TCP_STATE values as the tables copied it.
  return state != MIB_TCP_STATE_CLOSED && state != MIB_TCP_STATE_LISTEN &&
         state != MIB_TCP_STATE_TIME_WAIT && state != MIB_TCP_STATE_DELETE_TCB;
}

// The counts of one connection through `get`, switching collection on through `set` where it
// is off: then none until the next read.
template <typename Row, typename Get, typename Set>
std::optional<TcpByteCounts> CountsOf(Row& row, Get get, Set set) {
  if (get == nullptr)
    return std::nullopt;
  TCP_ESTATS_DATA_RW_v0 rw{};
  TCP_ESTATS_DATA_ROD_v0 rod{};
  // Only the read/write and read-only-dynamic buffers are asked for, both at offset 0; the static
  // buffer is passed as null with size 0.
  const ULONG result = get(&row, TcpConnectionEstatsData, reinterpret_cast<PUCHAR>(&rw), 0,
                           sizeof rw, nullptr, 0, 0, reinterpret_cast<PUCHAR>(&rod), 0, sizeof rod);
  if (result != NO_ERROR)
    return std::nullopt;
  // With collection off, the counters have not been counting, so any numbers read are not used.
  if (!rw.EnableCollection) {
    if (set != nullptr) {
      TCP_ESTATS_DATA_RW_v0 enable{};
      enable.EnableCollection = TRUE;
      set(&row, TcpConnectionEstatsData, reinterpret_cast<PUCHAR>(&enable), 0, sizeof enable, 0);
    }
    // No counts come back even after switching collection on, and the result of set is not
    // checked; the next snapshot gives counts from this moment.
    return std::nullopt;
  }
  // The bytes sent come first, then the bytes received.
  return TcpByteCounts{rod.DataBytesOut, rod.DataBytesIn};
}

MIB_TCPROW Row4Of(const RawTcpRow& raw) {
  MIB_TCPROW row{};
  row.dwState = static_cast<DWORD>(raw.state);
  row.dwLocalAddr = AddressField(raw.localAddr);
  row.dwLocalPort = PortField(raw.localPort);
  row.dwRemoteAddr = AddressField(raw.remoteAddr);
  row.dwRemotePort = PortField(raw.remotePort);
  return row;
}

MIB_TCP6ROW Row6Of(const RawTcp6Row& raw) {
  MIB_TCP6ROW row{};
  row.State = static_cast<MIB_TCP_STATE>(raw.state);
  // Copies exactly the size of IN6_ADDR from the raw address, so the raw address must hold at
  // least that many bytes.
  std::memcpy(&row.LocalAddr, raw.local.addr.data(), sizeof row.LocalAddr);
  row.dwLocalScopeId = raw.local.scope;
  row.dwLocalPort = PortField(raw.local.port);
  std::memcpy(&row.RemoteAddr, raw.remote.addr.data(), sizeof row.RemoteAddr);
  row.dwRemoteScopeId = raw.remote.scope;
  row.dwRemotePort = PortField(raw.remote.port);
  return row;
}

}  // namespace

void AddTcpByteCounts(RawTables& tables) {
  AddTcpByteCounts(tables, SystemEStatsEntryPoints());
}

void AddTcpByteCounts(RawTables& tables, const EStatsEntryPoints& entries) {
  for (RawTcpRow& raw : tables.tcp) {
    if (!MayCarryData(raw.state))
      continue;
    MIB_TCPROW row = Row4Of(raw);
    // A row whose read fails is assigned nullopt, so no counts from an earlier pass stay on it.
    raw.bytes = CountsOf(row, entries.get4, entries.set4);
  }
  for (RawTcp6Row& raw : tables.tcp6) {
    if (!MayCarryData(raw.state))
      continue;
    MIB_TCP6ROW row = Row6Of(raw);
    raw.bytes = CountsOf(row, entries.get6, entries.set6);
  }
}

}  // namespace halvane
