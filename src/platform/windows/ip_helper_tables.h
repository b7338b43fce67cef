#pragma once
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <functional>
#include <string>
#include <vector>

#include "snapshot/table_sources.h"

namespace halvane {

// The entry points of iphlpapi.dll that the tables come from, each null where the library
// lacks it. InternalGetTcpTable2 and InternalGetUdpTableWithOwnerPid are undocumented: they
// allocate the table from the heap they are given, and the caller releases it there.
struct IpHelperEntryPoints {
  using InternalTableFunction = DWORD(WINAPI*)(void** table, HANDLE heap, DWORD flags);
  using ExtendedTcpFunction = DWORD(WINAPI*)(void* table, DWORD* size, BOOL order, ULONG family,
                                             TCP_TABLE_CLASS tableClass, ULONG reserved);
  using ExtendedUdpFunction = DWORD(WINAPI*)(void* table, DWORD* size, BOOL order, ULONG family,
                                             UDP_TABLE_CLASS tableClass, ULONG reserved);

  InternalTableFunction InternalGetTcpTable2 = nullptr;
  InternalTableFunction InternalGetUdpTableWithOwnerPid = nullptr;
  ExtendedTcpFunction GetExtendedTcpTable = nullptr;
  ExtendedUdpFunction GetExtendedUdpTable = nullptr;
};

// A documented table function bound to its family and class: (buffer, in: its size, out: the
// size needed) -> NO_ERROR, ERROR_INSUFFICIENT_BUFFER or another error.
using SizedTableFunction = std::function<DWORD(void* table, DWORD* size)>;

// The table that `read` fills, asked for again while it has grown past the buffer: each retry
// gives what the system last said it needs, a quarter more and room for some hundreds of rows of
// `rowSize` bytes, at most 8 times. A table that still does not fit, or any other error, throws
// std::system_error with kTablesUnreadableText: a table that cannot be read is never empty.
std::vector<std::byte> ReadSizedTable(const SizedTableFunction& read, DWORD rowSize);

// Loads `library` and binds the four functions by name; all null when it cannot be loaded.
IpHelperEntryPoints BindIpHelperEntryPoints(const wchar_t* library = L"iphlpapi.dll");

// The connection tables with owning process IDs. For IPv4 the internal functions are used where
// the library has them; else the documented GetExtendedTcpTable (TCP_TABLE_OWNER_PID_ALL) and
// GetExtendedUdpTable (UDP_TABLE_OWNER_PID), decoded into the same rows. The IPv6 tables come
// from the documented functions with AF_INET6. A table that cannot be read throws
// std::system_error with kTablesUnreadableText; only a missing function gives an empty table.
class WindowsConnectionTables : public IConnectionTables {
 public:
  // The internal functions' blocks come from `heap` and go back to it on every path.
  WindowsConnectionTables(IpHelperEntryPoints entries, HANDLE heap)
      : entries_(entries), heap_(heap) {}

  // The TCP table, the UDP table, then the IPv6 tables.
  RawTables ReadTables() override;
  // The "services" file in the system's drivers\etc folder.
  std::string ServicesDatabase() override;
  // The TCP rows' byte counts (tcp_estats.h), while on.
  void CountTraffic(bool on) override { countTraffic_ = on; }
  std::vector<RawTcpRow> ReadTcpTable();
  std::vector<RawUdpRow> ReadUdpTable();

  // Which source served the last read of each table: true for the internal function.
  bool LastTcpFromInternal() const { return lastTcpInternal_; }
  bool LastUdpFromInternal() const { return lastUdpInternal_; }

 private:
  std::vector<std::byte> ReadInternal(IpHelperEntryPoints::InternalTableFunction function) const;
  std::vector<std::byte> ReadExtendedTcp() const;
  std::vector<std::byte> ReadExtendedUdp() const;
  std::vector<std::byte> ReadExtendedTcp6() const;
  std::vector<std::byte> ReadExtendedUdp6() const;

  IpHelperEntryPoints entries_;
  HANDLE heap_;
  bool lastTcpInternal_ = false;
  bool lastUdpInternal_ = false;
  bool countTraffic_ = true;
};

}  // namespace halvane
