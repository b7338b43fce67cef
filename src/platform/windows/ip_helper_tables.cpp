#include "platform/windows/ip_helper_tables.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/windows/owner_pid_table.h"
#include "platform/windows/tcp_estats.h"
#include "snapshot/table_decoder.h"
#include "snapshot/tables_unreadable.h"
#include "text/ui_text.h"

namespace halvane {
namespace {

// The flags argument the internal table functions are called with.
constexpr DWORD kInternalTableFlags = 2;
// The documented tables can grow between the size query and the read: each retry asks for
// what the system last said it needs and a quarter more, plus room for some hundreds of rows.
constexpr int kExtendedTableAttempts = 8;
constexpr DWORD kHeadroomRows = 256;
// The system's services file is some 17 KiB; a larger one is read this far.
constexpr std::size_t kServicesFileLimit = 1 << 20;

template <typename Function>
Function Bound(HMODULE library, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A table block owned by the heap it came from, released there whatever happens.
class HeapBlock {
 public:
  HeapBlock(HANDLE heap, void* block) : heap_(heap), block_(block) {}
  ~HeapBlock() {
    if (block_ != nullptr)
      HeapFree(heap_, 0, block_);
  }
  HeapBlock(const HeapBlock&) = delete;
  HeapBlock& operator=(const HeapBlock&) = delete;

  // The block's bytes, copied out; none when the heap cannot tell the block's size.
  std::vector<std::byte> Bytes() const {
    if (block_ == nullptr)
      return {};
    const SIZE_T size = HeapSize(heap_, 0, block_);
    if (size == static_cast<SIZE_T>(-1))
      return {};
    const auto* first = static_cast<const std::byte*>(block_);
    return std::vector<std::byte>(first, first + size);
  }

 private:
  HANDLE heap_;
  void* block_;
};

[[noreturn]] void ThrowTableUnreadable(DWORD error) {
  throw std::system_error(static_cast<int>(error), std::system_category(),
                          Tr(kTablesUnreadableText));
}

// The buffer size to try after the system said it needs `needed` bytes.
DWORD WithHeadroom(DWORD needed, DWORD rowSize) {
  const std::uint64_t grown =
      std::uint64_t{needed} + needed / 4 + std::uint64_t{kHeadroomRows} * rowSize;
  return static_cast<DWORD>(std::min<std::uint64_t>(grown, MAXDWORD));
}

}  // namespace

std::vector<std::byte> ReadSizedTable(const SizedTableFunction& read, DWORD rowSize) {
  DWORD size = 0;
  std::vector<std::byte> buffer;
  for (int attempt = 0; attempt < kExtendedTableAttempts; ++attempt) {
    buffer.assign(size, std::byte{0});
    DWORD asked = size;
    const DWORD result = read(buffer.empty() ? nullptr : buffer.data(), &asked);
    if (result == NO_ERROR)
      return buffer;
    if (result != ERROR_INSUFFICIENT_BUFFER)
      ThrowTableUnreadable(result);
    size = WithHeadroom(std::max(asked, size), rowSize);
  }
  ThrowTableUnreadable(ERROR_INSUFFICIENT_BUFFER);
}

IpHelperEntryPoints BindIpHelperEntryPoints(const wchar_t* library) {
  IpHelperEntryPoints entries;
  const HMODULE module = LoadLibraryW(library);
  if (module == nullptr)
    return entries;
  using E = IpHelperEntryPoints;
  entries.InternalGetTcpTable2 = Bound<E::InternalTableFunction>(module, "InternalGetTcpTable2");
  entries.InternalGetUdpTableWithOwnerPid =
      Bound<E::InternalTableFunction>(module, "InternalGetUdpTableWithOwnerPid");
  entries.GetExtendedTcpTable = Bound<E::ExtendedTcpFunction>(module, "GetExtendedTcpTable");
  entries.GetExtendedUdpTable = Bound<E::ExtendedUdpFunction>(module, "GetExtendedUdpTable");
  return entries;  // the library stays loaded for the life of the process
}

std::vector<std::byte> WindowsConnectionTables::ReadInternal(
    IpHelperEntryPoints::InternalTableFunction function) const {
  void* table = nullptr;
  const DWORD result = function(&table, heap_, kInternalTableFlags);
  const HeapBlock block(heap_, table);
  if (result != NO_ERROR)
    ThrowTableUnreadable(result);
  return block.Bytes();
}

std::vector<std::byte> WindowsConnectionTables::ReadExtendedTcp() const {
  if (entries_.GetExtendedTcpTable == nullptr)
    return {};
  const std::vector<std::byte> block = ReadSizedTable(
      [this](void* table, DWORD* size) {
        return entries_.GetExtendedTcpTable(table, size, FALSE, AF_INET, TCP_TABLE_OWNER_PID_ALL,
                                            0);
      },
      sizeof(MIB_TCPROW_OWNER_PID));
  return TcpOwnerPidTableAsTable2(block);
}

std::vector<std::byte> WindowsConnectionTables::ReadExtendedUdp() const {
  if (entries_.GetExtendedUdpTable == nullptr)
    return {};
  return ReadSizedTable(
      [this](void* table, DWORD* size) {
        return entries_.GetExtendedUdpTable(table, size, FALSE, AF_INET, UDP_TABLE_OWNER_PID, 0);
      },
      sizeof(MIB_UDPROW_OWNER_PID));
}

std::vector<std::byte> WindowsConnectionTables::ReadExtendedTcp6() const {
  if (entries_.GetExtendedTcpTable == nullptr)
    return {};
  return ReadSizedTable(
      [this](void* table, DWORD* size) {
        return entries_.GetExtendedTcpTable(table, size, FALSE, AF_INET6, TCP_TABLE_OWNER_PID_ALL,
                                            0);
      },
      sizeof(MIB_TCP6ROW_OWNER_PID));
}

std::vector<std::byte> WindowsConnectionTables::ReadExtendedUdp6() const {
  if (entries_.GetExtendedUdpTable == nullptr)
    return {};
  return ReadSizedTable(
      [this](void* table, DWORD* size) {
        return entries_.GetExtendedUdpTable(table, size, FALSE, AF_INET6, UDP_TABLE_OWNER_PID, 0);
      },
      sizeof(MIB_UDP6ROW_OWNER_PID));
}

// The IPv4 tables, then the IPv6 ones; the IPv4 traffic of dual-mode sockets, which only the
// IPv6 tables list, follows the IPv4 rows of its table. A zone is written as the interface's
// index, as Windows writes it.
RawTables WindowsConnectionTables::ReadTables() {
  RawTables tables;
  tables.tcp = ReadTcpTable();
  tables.udp = ReadUdpTable();
  DecodeTcp6TableOwnerPid(ReadExtendedTcp6(), tables);
  DecodeUdp6TableOwnerPid(ReadExtendedUdp6(), tables);
  if (countTraffic_)
    AddTcpByteCounts(tables);
  tables.readTime = std::chrono::steady_clock::now().time_since_epoch();
  return tables;
}

std::string WindowsConnectionTables::ServicesDatabase() {
  wchar_t system[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(system, MAX_PATH);
  if (length == 0 || length >= MAX_PATH)
    return {};
  const std::wstring path = std::wstring(system, length) + L"\\drivers\\etc\\services";
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return {};
  std::string text;
  char chunk[16 * 1024];
  DWORD got = 0;
  while (text.size() < kServicesFileLimit && ReadFile(file, chunk, sizeof chunk, &got, nullptr) &&
         got > 0)
    text.append(chunk, got);
  CloseHandle(file);
  return text;
}

std::vector<RawTcpRow> WindowsConnectionTables::ReadTcpTable() {
  lastTcpInternal_ = entries_.InternalGetTcpTable2 != nullptr;
  const std::vector<std::byte> block =
      lastTcpInternal_ ? ReadInternal(entries_.InternalGetTcpTable2) : ReadExtendedTcp();
  return DecodeTcpTable2(block);
}

std::vector<RawUdpRow> WindowsConnectionTables::ReadUdpTable() {
  lastUdpInternal_ = entries_.InternalGetUdpTableWithOwnerPid != nullptr;
  const std::vector<std::byte> block =
      lastUdpInternal_ ? ReadInternal(entries_.InternalGetUdpTableWithOwnerPid) : ReadExtendedUdp();
  return DecodeUdpTableOwnerPid(block);
}

}  // namespace halvane
