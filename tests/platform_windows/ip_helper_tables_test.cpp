/*
 * Tests WindowsConnectionTables and ReadSizedTable against fake IP Helper entry points that hand
 * out prepared little-endian blocks. The fakes reach the test's FakeTableCalls through the global
 * pointer calls, which the fixture sets in its constructor and clears in its destructor. So the
 * fixture-based fakes may only run while an IpHelperTablesTest lives. The internal fakes allocate
 * from the heap the tables pass in, and BusyBlocks walks that private heap to show every block
 * went back. The extended fakes follow the size-query protocol.
 */
#include "platform/windows/ip_helper_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <system_error>

#include "snapshot/tables_unreadable.h"
#include "table_blocks.h"
#include "windows_test_support.h"

namespace halvane {
namespace {

using testing_windows::LittleEndianWords;

constexpr std::uint32_t kLoopback = 0x0100007F;  // 7F 00 00 01
constexpr std::uint32_t kPort80 = 0x5000;        // 00 50

// What the fake table functions hand out and what they were called with.
struct FakeTableCalls {
  std::vector<std::byte> tcpBlock;
  std::vector<std::byte> udpBlock;
  // The IPv6 blocks default to a zero row count, so tests that set only IPv4 blocks still get a
  // valid empty table.
  std::vector<std::byte> tcp6Block = LittleEndianWords({0});  // what AF_INET6 asks give
  std::vector<std::byte> udp6Block = LittleEndianWords({0});
  bool giveNoBlock = false;
  HANDLE heapSeen = nullptr;
  DWORD flagsSeen = 0;
  int internalCalls = 0;
  int extendedCalls = 0;
  ULONG familySeen = 0;
  int classSeen = -1;
};
// The fake functions have fixed Windows signatures with no context argument, so this pointer is
// how they reach the current test's state.
FakeTableCalls* calls = nullptr;

DWORD Allocate(void** table, HANDLE heap, DWORD flags, const std::vector<std::byte>& bytes) {
  ++calls->internalCalls;
  calls->heapSeen = heap;
  calls->flagsSeen = flags;
  // Failing before any allocation leaves the tables no block to free.
  if (calls->giveNoBlock)
    return ERROR_NOT_ENOUGH_MEMORY;
  *table = HeapAlloc(heap, 0, bytes.size());
  std::memcpy(*table, bytes.data(), bytes.size());
  return NO_ERROR;
}

DWORD WINAPI FakeInternalTcp(void** table, HANDLE heap, DWORD flags) {
  return Allocate(table, heap, flags, calls->tcpBlock);
}

DWORD WINAPI FakeInternalUdp(void** table, HANDLE heap, DWORD flags) {
  return Allocate(table, heap, flags, calls->udpBlock);
}

DWORD Fill(void* table, DWORD* size, const std::vector<std::byte>& bytes) {
  ++calls->extendedCalls;
  // A null buffer, or one too small, gets the needed size back with ERROR_INSUFFICIENT_BUFFER. For
  // example, a 28-byte block asked with size 0 sets size to 28.
  if (table == nullptr || *size < bytes.size()) {
    *size = static_cast<DWORD>(bytes.size());
    return ERROR_INSUFFICIENT_BUFFER;
  }
  std::memcpy(table, bytes.data(), bytes.size());
  return NO_ERROR;
}

DWORD WINAPI FakeExtendedTcp(void* table, DWORD* size, BOOL, ULONG family,
                             TCP_TABLE_CLASS tableClass, ULONG) {
  calls->familySeen = family;
  calls->classSeen = tableClass;
  // AF_INET6 requests get the IPv6 block and every other family the IPv4 one. Family and class are
  // kept so tests can check which table was asked for.
  return Fill(table, size, family == AF_INET6 ? calls->tcp6Block : calls->tcpBlock);
}

DWORD WINAPI FakeExtendedUdp(void* table, DWORD* size, BOOL, ULONG family,
                             UDP_TABLE_CLASS tableClass, ULONG) {
  calls->familySeen = family;
  calls->classSeen = tableClass;
  return Fill(table, size, family == AF_INET6 ? calls->udp6Block : calls->udpBlock);
}

// The blocks still allocated in a heap.
int BusyBlocks(HANDLE heap) {
  int busy = 0;
  PROCESS_HEAP_ENTRY entry{};
  HeapLock(heap);
  // The lock keeps other threads from changing the heap while HeapWalk visits every entry.
  while (HeapWalk(heap, &entry)) {
    if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY)
      ++busy;
  }
  HeapUnlock(heap);
  return busy;
}

class IpHelperTablesTest : public ::testing::Test {
 protected:
  // Each test gets a private heap, so any busy block counted there came from the tables under
  // test.
  IpHelperTablesTest() : heap_(HeapCreate(0, 0, 0)) { calls = &calls_; }
  ~IpHelperTablesTest() override {
    calls = nullptr;
    HeapDestroy(heap_);
  }

  static IpHelperEntryPoints Internal() {
    IpHelperEntryPoints entries;
    entries.InternalGetTcpTable2 = FakeInternalTcp;
    entries.InternalGetUdpTableWithOwnerPid = FakeInternalUdp;
    entries.GetExtendedTcpTable = FakeExtendedTcp;
    entries.GetExtendedUdpTable = FakeExtendedUdp;
    return entries;
  }
  // With the internal pointers left null, the tables must use GetExtendedTcpTable and
  // GetExtendedUdpTable.
  static IpHelperEntryPoints ExtendedOnly() {
    IpHelperEntryPoints entries;
    entries.GetExtendedTcpTable = FakeExtendedTcp;
    entries.GetExtendedUdpTable = FakeExtendedUdp;
    return entries;
  }

  FakeTableCalls calls_;
  HANDLE heap_;
};

TEST_F(IpHelperTablesTest, InternalFunctionsGetTheHeapAndFlagsTwoAndTheirBlocksGoBack) {
  // The TCP words are: count 1, state 5, local address, local port, remote address, remote port
  // 0x00C0 (bytes C0 00, so 49152), pid 42, then one more word. The UDP words are count, address,
  // port 0x3500 (53) and pid 43.
  calls_.tcpBlock = LittleEndianWords({1, 5, kLoopback, kPort80, kLoopback, 0x00C0, 42, 0});
  calls_.udpBlock = LittleEndianWords({1, kLoopback, 0x3500, 43});
  WindowsConnectionTables tables(Internal(), heap_);

  const std::vector<RawTcpRow> tcp = tables.ReadTcpTable();
  EXPECT_EQ(calls_.heapSeen, heap_);
  // The internal functions must be called with the fixture's heap and a flags value of 2.
  EXPECT_EQ(calls_.flagsSeen, 2u);
  const std::vector<RawUdpRow> udp = tables.ReadUdpTable();

  ASSERT_EQ(tcp.size(), 1u);
  EXPECT_EQ(tcp[0].state, 5);
  EXPECT_EQ(tcp[0].localPort, 80);
  EXPECT_EQ(tcp[0].remotePort, 49152);
  EXPECT_EQ(tcp[0].pid, 42u);
  ASSERT_EQ(udp.size(), 1u);
  EXPECT_EQ(udp[0].localPort, 53);
  EXPECT_EQ(udp[0].pid, 43u);
  EXPECT_TRUE(tables.LastTcpFromInternal());
  EXPECT_TRUE(tables.LastUdpFromInternal());
  EXPECT_EQ(calls_.extendedCalls, 0);
  // No busy block after both reads shows the tables freed every block the internal functions
  // allocated.
  EXPECT_EQ(BusyBlocks(heap_), 0);
}

// The refresh's error text when a table cannot be read.
std::string UnreadableError(const std::function<void()>& read) {
  try {
    read();
  } catch (const std::system_error& error) {
    // Only the leading part is compared, so any detail the refresh adds after
    // kTablesUnreadableText does not matter.
    return std::string(error.what()).substr(0, std::strlen(kTablesUnreadableText));
  }
  // A read that throws nothing returns this marker instead of the error text, so the comparison
  // fails.
  return "no error";
}

TEST_F(IpHelperTablesTest, AFailingInternalFunctionIsAnErrorAndNoFallback) {
  calls_.giveNoBlock = true;
  WindowsConnectionTables tables(Internal(), heap_);
  EXPECT_EQ(UnreadableError([&] { tables.ReadTcpTable(); }), kTablesUnreadableText);
  EXPECT_EQ(UnreadableError([&] { tables.ReadUdpTable(); }), kTablesUnreadableText);
  // Each read called its internal function once and never went on to a documented function.
  EXPECT_EQ(calls_.internalCalls, 2);
  EXPECT_EQ(calls_.extendedCalls, 0);
}

TEST_F(IpHelperTablesTest, WithoutTheInternalExportsTheDocumentedTablesGiveTheSameRows) {
  // Seven words, one fewer than the internal block above, since the documented owner-pid row ends
  // at the pid.
  calls_.tcpBlock = LittleEndianWords({1, 5, kLoopback, kPort80, kLoopback, 0x00C0, 42});
  calls_.udpBlock = LittleEndianWords({1, kLoopback, 0x3500, 43});
  WindowsConnectionTables tables(ExtendedOnly(), heap_);

  const std::vector<RawTcpRow> tcp = tables.ReadTcpTable();
  EXPECT_EQ(calls_.familySeen, static_cast<ULONG>(AF_INET));
  // TCP asks for TCP_TABLE_OWNER_PID_ALL, which covers listening and connected rows with their
  // pids.
  EXPECT_EQ(calls_.classSeen, TCP_TABLE_OWNER_PID_ALL);
  const std::vector<RawUdpRow> udp = tables.ReadUdpTable();
  EXPECT_EQ(calls_.classSeen, UDP_TABLE_OWNER_PID);

  ASSERT_EQ(tcp.size(), 1u);
  EXPECT_EQ(tcp[0].state, 5);
  EXPECT_EQ(tcp[0].localAddr, (Ipv4Bytes{127, 0, 0, 1}));
  EXPECT_EQ(tcp[0].localPort, 80);
  EXPECT_EQ(tcp[0].remotePort, 49152);
  EXPECT_EQ(tcp[0].pid, 42u);
  ASSERT_EQ(udp.size(), 1u);
  EXPECT_EQ(udp[0].localPort, 53);
  EXPECT_FALSE(tables.LastTcpFromInternal());
  EXPECT_FALSE(tables.LastUdpFromInternal());
  EXPECT_EQ(calls_.internalCalls, 0);
}

TEST_F(IpHelperTablesTest, TheIpv6TablesFollowWithMappedRowsAsIpv4) {
  calls_.tcpBlock = LittleEndianWords({1, 5, kLoopback, kPort80, kLoopback, 0x00C0, 42});
  calls_.udpBlock = LittleEndianWords({0});
  // ::1 port 22 listening (scope 0), and ::ffff:127.0.0.1 port 80 established to port 49152.
  calls_.tcp6Block =
      LittleEndianWords({2,       0, 0, 0,          0x01000000, 0, 0x1600, 0,          0,         0,
                         0,       0, 0, 2,          70,         0, 0,      0xFFFF0000, kLoopback, 0,
                         kPort80, 0, 0, 0xFFFF0000, kLoopback,  0, 0x00C0, 5,          71});
  // A UDP6 row is address (4 words), scope, port and pid: fe80::1 with scope 12, and port 0x2202
  // (bytes 02 22, so 546).
  calls_.udp6Block = LittleEndianWords({1, 0x000080FE, 0, 0, 0x01000000, 12, 0x2202, 72});
  WindowsConnectionTables tables(ExtendedOnly(), heap_);

  const RawTables read = tables.ReadTables();

  ASSERT_EQ(read.tcp.size(), 2u);
  EXPECT_EQ(read.tcp[1].localAddr, (Ipv4Bytes{127, 0, 0, 1}));
  EXPECT_EQ(read.tcp[1].localPort, 80);
  EXPECT_EQ(read.tcp[1].pid, 71u);
  ASSERT_EQ(read.tcp6.size(), 1u);
  // ::1 has a single non-zero byte, the last one.
  EXPECT_EQ(read.tcp6[0].local.addr[15], 1);
  EXPECT_EQ(read.tcp6[0].local.port, 22);
  EXPECT_EQ(read.tcp6[0].state, 2);
  EXPECT_EQ(read.tcp6[0].pid, 70u);
  ASSERT_EQ(read.udp6.size(), 1u);
  EXPECT_EQ(read.udp6[0].local.addr[0], 0xFE);  // fe80::1
  EXPECT_EQ(read.udp6[0].local.addr[1], 0x80);
  EXPECT_EQ(read.udp6[0].local.scope, 12u);
  EXPECT_EQ(read.udp6[0].local.port, 546);
  EXPECT_EQ(read.udp6[0].pid, 72u);
}

// A table that grows between the size query and the read (connections opening all the time).
struct GrowingTable {
  // 24 bytes is six words, the size of a documented TCP owner-pid row.
  DWORD rowSize = 24;
  DWORD rows = 100;
  DWORD growthPerCall = 0;  // rows added at every call
  bool growPastAnyBuffer = false;
  int calls = 0;

  DWORD operator()(void* table, DWORD* size) {
    ++calls;
    // In never-fits mode the table grows past twice the rows the offered buffer holds. For
    // example, a 244-byte buffer holds 10 rows and meets 21, so no retry catches up.
    rows = growPastAnyBuffer ? std::max(rows + growthPerCall, 2 * (*size / rowSize) + 1)
                             : rows + growthPerCall;
    // A four-byte count plus the rows: 100 rows of 24 need 2404 bytes.
    const DWORD needed = 4 + rows * rowSize;
    if (table == nullptr || *size < needed) {
      *size = needed;
      return ERROR_INSUFFICIENT_BUFFER;
    }
    // Only the count is written. The row bytes stay as they were in the caller's buffer.
    std::memcpy(table, &rows, sizeof rows);
    return NO_ERROR;
  }
};

TEST(ReadSizedTableTest, ATableGrowingBetweenCallsIsReadWithRoomToSpare) {
  struct Case {
    DWORD startRows;
    DWORD growthPerCall;
    int mostCalls;
  };
  // The retry asks for a quarter more and 256 rows: growth within that fits at the second call.
  const Case cases[] = {{0, 0, 2}, {100, 200, 2}, {10000, 2000, 2}, {100, 1000, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.startRows) + " + " + std::to_string(c.growthPerCall));
    GrowingTable grower{.rows = c.startRows, .growthPerCall = c.growthPerCall};
    const std::vector<std::byte> block =
        ReadSizedTable([&](void* table, DWORD* size) { return grower(table, size); }, 24);
    DWORD count = 0;
    ASSERT_GE(block.size(), sizeof count);
    std::memcpy(&count, block.data(), sizeof count);
    EXPECT_EQ(count, grower.rows);
    // The block may be larger than its rows need, since the retry buffer has room to spare.
    EXPECT_GE(block.size(), 4 + count * 24);
    EXPECT_LE(grower.calls, c.mostCalls);
  }
}

TEST(ReadSizedTableTest, ATableThatNeverFitsOrFailsIsAnErrorNotAnEmptyTable) {
  GrowingTable grower{.growthPerCall = 10, .growPastAnyBuffer = true};
  EXPECT_EQ(UnreadableError([&] {
              ReadSizedTable([&](void* table, DWORD* size) { return grower(table, size); }, 24);
            }),
            kTablesUnreadableText);
  // ReadSizedTable gives up after eight calls instead of retrying forever.
  EXPECT_EQ(grower.calls, 8);
  int failingCalls = 0;
  EXPECT_EQ(UnreadableError([&] {
              ReadSizedTable(
                  [&](void*, DWORD*) {
                    ++failingCalls;
                    // A failure other than ERROR_INSUFFICIENT_BUFFER ends the read at its first
                    // call, with the same error.
                    return DWORD{ERROR_NOT_SUPPORTED};
                  },
                  24);
            }),
            kTablesUnreadableText);
  EXPECT_EQ(failingCalls, 1);
}

TEST_F(IpHelperTablesTest, NoFunctionAtAllGivesEmptyTables) {
  // With no entry point bound, both reads give empty tables instead of throwing, unlike a bound
  // function that fails.
  WindowsConnectionTables tables(IpHelperEntryPoints{}, heap_);
  EXPECT_TRUE(tables.ReadTcpTable().empty());
  EXPECT_TRUE(tables.ReadUdpTable().empty());
}

TEST(IpHelperBindingTest, AMissingLibraryBindsNothing) {
  // A library that does not load leaves the tested entry points null.
  const IpHelperEntryPoints entries = BindIpHelperEntryPoints(L"no-such-iphlpapi.dll");
  EXPECT_EQ(entries.InternalGetTcpTable2, nullptr);
  EXPECT_EQ(entries.GetExtendedTcpTable, nullptr);
  EXPECT_EQ(entries.GetExtendedUdpTable, nullptr);
}

TEST(IpHelperBindingTest, TheSystemLibraryHasAtLeastTheDocumentedTables) {
  const IpHelperEntryPoints entries = BindIpHelperEntryPoints();
  EXPECT_NE(entries.GetExtendedTcpTable, nullptr);
  EXPECT_NE(entries.GetExtendedUdpTable, nullptr);
  // The internal exports vary between Windows builds, so the test reports them instead of
  // expecting them.
  std::printf("InternalGetTcpTable2 %s, InternalGetUdpTableWithOwnerPid %s\n",
              entries.InternalGetTcpTable2 ? "exported" : "missing: the documented table serves",
              entries.InternalGetUdpTableWithOwnerPid ? "exported"
                                                      : "missing: the documented table serves");
}

}  // namespace
}  // namespace halvane
