// The per-connection statistics reader with stand-ins for the system's four calls: what a
// system that refuses, one that counts and one that first has to switch collection on give.
#include "platform/windows/tcp_estats.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace halvane {
namespace {

// What the stand-in calls answer and what they were asked. One test at a time uses it.
struct FakeSystem {
  ULONG getResult = NO_ERROR;
  ULONG setResult = NO_ERROR;
  bool collecting = true;  // the connection's collection is on
  ULONG64 bytesOut = 0;
  ULONG64 bytesIn = 0;
  std::vector<DWORD> askedLocalPorts;  // the rows Get was asked about, IPv4 and IPv6
  int enables = 0;                     // Set calls that switched collection on
};
FakeSystem fake;

std::uint16_t HostPort(DWORD field) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &field, sizeof bytes);
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

ULONG Answer(TCP_ESTATS_TYPE type, PUCHAR rw, ULONG rwSize, PUCHAR rod, ULONG rodSize) {
  if (type != TcpConnectionEstatsData || rwSize != sizeof(TCP_ESTATS_DATA_RW_v0) ||
      rodSize != sizeof(TCP_ESTATS_DATA_ROD_v0))
    return ERROR_INVALID_PARAMETER;
  if (fake.getResult != NO_ERROR)
    return fake.getResult;
  reinterpret_cast<TCP_ESTATS_DATA_RW_v0*>(rw)->EnableCollection = fake.collecting;
  auto* counts = reinterpret_cast<TCP_ESTATS_DATA_ROD_v0*>(rod);
  counts->DataBytesOut = fake.bytesOut;
  counts->DataBytesIn = fake.bytesIn;
  return NO_ERROR;
}

ULONG Enable(TCP_ESTATS_TYPE type, PUCHAR rw, ULONG rwSize) {
  if (type != TcpConnectionEstatsData || rwSize != sizeof(TCP_ESTATS_DATA_RW_v0) ||
      !reinterpret_cast<TCP_ESTATS_DATA_RW_v0*>(rw)->EnableCollection)
    return ERROR_INVALID_PARAMETER;
  if (fake.setResult != NO_ERROR)
    return fake.setResult;
  ++fake.enables;
  fake.collecting = true;
  return NO_ERROR;
}

ULONG WINAPI Get4(PMIB_TCPROW row, TCP_ESTATS_TYPE type, PUCHAR rw, ULONG, ULONG rwSize, PUCHAR,
                  ULONG, ULONG, PUCHAR rod, ULONG, ULONG rodSize) {
  fake.askedLocalPorts.push_back(HostPort(row->dwLocalPort));
  return Answer(type, rw, rwSize, rod, rodSize);
}
ULONG WINAPI Set4(PMIB_TCPROW, TCP_ESTATS_TYPE type, PUCHAR rw, ULONG, ULONG rwSize, ULONG) {
  return Enable(type, rw, rwSize);
}
ULONG WINAPI Get6(PMIB_TCP6ROW row, TCP_ESTATS_TYPE type, PUCHAR rw, ULONG, ULONG rwSize, PUCHAR,
                  ULONG, ULONG, PUCHAR rod, ULONG, ULONG rodSize) {
  fake.askedLocalPorts.push_back(HostPort(row->dwLocalPort));
  return Answer(type, rw, rwSize, rod, rodSize);
}
ULONG WINAPI Set6(PMIB_TCP6ROW, TCP_ESTATS_TYPE type, PUCHAR rw, ULONG, ULONG rwSize, ULONG) {
  return Enable(type, rw, rwSize);
}

constexpr EStatsEntryPoints kFakeCalls{Get4, Set4, Get6, Set6};

// An established connection of each family and a listening socket.
RawTables Connections() {
  RawTables tables;
  RawTcpRow established;
  established.state = MIB_TCP_STATE_ESTAB;
  established.localAddr = {127, 0, 0, 1};
  established.localPort = 50000;
  established.remoteAddr = {127, 0, 0, 1};
  established.remotePort = 8080;
  RawTcpRow listening;
  listening.state = MIB_TCP_STATE_LISTEN;
  listening.localPort = 8080;
  RawTcp6Row established6;
  established6.state = MIB_TCP_STATE_ESTAB;
  established6.local.addr[15] = 1;
  established6.local.port = 50001;
  established6.remote.addr[15] = 1;
  established6.remote.port = 8443;
  tables.tcp = {established, listening};
  tables.tcp6 = {established6};
  return tables;
}

class TcpEStatsTest : public ::testing::Test {
 protected:
  void SetUp() override { fake = FakeSystem{}; }
};

TEST_F(TcpEStatsTest, CountsReadFillTheBytesOfConnectionsOnly) {
  fake.bytesOut = 1234;
  fake.bytesIn = 5678901234ull;
  RawTables tables = Connections();
  AddTcpByteCounts(tables, kFakeCalls);
  EXPECT_EQ(tables.tcp[0].bytes, (TcpByteCounts{1234, 5678901234ull}));
  EXPECT_EQ(tables.tcp6[0].bytes, (TcpByteCounts{1234, 5678901234ull}));
  EXPECT_FALSE(tables.tcp[1].bytes);  // a listening socket is not asked
  EXPECT_EQ(fake.askedLocalPorts, (std::vector<DWORD>{50000, 50001}));
  EXPECT_EQ(fake.enables, 0);
}

TEST_F(TcpEStatsTest, RightsDeniedLeaveTheCellsEmpty) {
  fake.getResult = ERROR_ACCESS_DENIED;
  RawTables tables = Connections();
  AddTcpByteCounts(tables, kFakeCalls);
  EXPECT_FALSE(tables.tcp[0].bytes);
  EXPECT_FALSE(tables.tcp6[0].bytes);
}

TEST_F(TcpEStatsTest, CollectionIsSwitchedOnAndCountsFollowAtTheNextRead) {
  fake.collecting = false;
  fake.bytesOut = 10;
  fake.bytesIn = 20;
  RawTables first = Connections();
  AddTcpByteCounts(first, kFakeCalls);
  EXPECT_FALSE(first.tcp[0].bytes);
  EXPECT_EQ(fake.enables, 1);  // the first connection switched it on for this stand-in

  RawTables second = Connections();
  AddTcpByteCounts(second, kFakeCalls);
  EXPECT_EQ(second.tcp[0].bytes, (TcpByteCounts{10, 20}));
  EXPECT_EQ(second.tcp6[0].bytes, (TcpByteCounts{10, 20}));
}

TEST_F(TcpEStatsTest, CollectionThatMayNotBeSwitchedOnGivesNoCounts) {
  fake.collecting = false;
  fake.setResult = ERROR_ACCESS_DENIED;
  for (int read = 0; read < 2; ++read) {
    RawTables tables = Connections();
    AddTcpByteCounts(tables, kFakeCalls);
    EXPECT_FALSE(tables.tcp[0].bytes) << read;
    EXPECT_FALSE(tables.tcp6[0].bytes) << read;
  }
  EXPECT_EQ(fake.enables, 0);
}

TEST_F(TcpEStatsTest, MissingCallsGiveNoCounts) {
  RawTables tables = Connections();
  AddTcpByteCounts(tables, EStatsEntryPoints{});
  EXPECT_FALSE(tables.tcp[0].bytes);
  EXPECT_FALSE(tables.tcp6[0].bytes);
  EXPECT_TRUE(fake.askedLocalPorts.empty());
}

// The system's own calls under the running system: whatever they answer (Wine may lack them),
// the reader gives counts only to connections and never fails.
TEST_F(TcpEStatsTest, TheSystemsCallsLeaveListeningSocketsWithout) {
  RawTables tables = Connections();
  AddTcpByteCounts(tables);
  EXPECT_FALSE(tables.tcp[1].bytes);
}

}  // namespace
}  // namespace halvane
