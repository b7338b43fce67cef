// Closing an IPv4 connection: the row handed to SetTcpEntry (a stand-in here: the call needs
// administrator rights, and Wine may not carry it out).
#include "platform/windows/tcp_close.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace halvane {
namespace {

// name becomes the generated test name. reachesTheSystem says whether the close call should be
// made and success returned.
struct CloseCase {
  const char* name;
  Ipv4EndTexts ends;
  bool reachesTheSystem;
};

class TcpCloseTest : public ::testing::TestWithParam<CloseCase> {};

// The callback counts its calls and always answers NO_ERROR. The outcome therefore depends only on
// whether the texts were accepted.
TEST_P(TcpCloseTest, OnlyWhatTheTablesWriteReachesTheSystem) {
  const CloseCase& c = GetParam();
  int calls = 0;
  const bool closed = CloseTcpConnection(c.ends, [&](MIB_TCPROW*) {
    ++calls;
    return DWORD{NO_ERROR};
  });
  EXPECT_EQ(closed, c.reachesTheSystem);
  EXPECT_EQ(calls, c.reachesTheSystem ? 1 : 0);
}

// The accepted cases reach 255 per part and port 65535. Rejected are any-addresses, port 0, port
// 65536, a part of 256, three or five parts, IPv6 text, empty texts, a sign and an inner blank.
INSTANTIATE_TEST_SUITE_P(
    Texts, TcpCloseTest,
    ::testing::Values(CloseCase{"Loopback", {"127.0.0.1", "50000", "127.0.0.1", "8080"}, true},
                      CloseCase{
                          "HighestValues", {"255.255.255.254", "65535", "1.0.0.0", "1"}, true},
                      CloseCase{"LocalAny", {"0.0.0.0", "50000", "127.0.0.1", "8080"}, false},
                      CloseCase{"RemoteAny", {"127.0.0.1", "50000", "0.0.0.0", "0"}, false},
                      CloseCase{"PortZero", {"127.0.0.1", "0", "127.0.0.1", "8080"}, false},
                      CloseCase{"PortTooLarge", {"127.0.0.1", "65536", "127.0.0.1", "1"}, false},
                      CloseCase{"PartTooLarge", {"127.0.0.256", "1", "127.0.0.1", "1"}, false},
                      CloseCase{"ThreeParts", {"127.0.1", "1", "127.0.0.1", "1"}, false},
                      CloseCase{"FiveParts", {"127.0.0.1.1", "1", "127.0.0.1", "1"}, false},
                      CloseCase{"Ipv6Text", {"::1", "1", "::1", "1"}, false},
                      CloseCase{"EmptyRemote", {"127.0.0.1", "1", "", ""}, false},
                      CloseCase{"SignedPart", {"127.0.0.-1", "1", "127.0.0.1", "1"}, false},
                      CloseCase{"BlankInside", {"127.0.0. 1", "1", "127.0.0.1", "1"}, false}),
    [](const ::testing::TestParamInfo<CloseCase>& param) { return std::string(param.param.name); });

// The row's port fields hold the port in network order in their first two bytes. Port 443, for
// example, is stored as 0x01 then 0xBB, giving (1 << 8) | 187 = 443.
std::uint16_t HostPort(DWORD field) {
  std::uint8_t bytes[4];
  std::memcpy(bytes, &field, sizeof bytes);
  return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

TEST(TcpCloseRowTest, TheRowAsksForTheDeletionOfExactlyThisConnection) {
  std::optional<MIB_TCPROW> given;
  ASSERT_TRUE(
      CloseTcpConnection({"192.168.1.5", "50000", "93.184.216.34", "443"}, [&](MIB_TCPROW* row) {
        given = *row;
        return DWORD{NO_ERROR};
      }));
  ASSERT_TRUE(given);
  // The DELETE_TCB state is what tells SetTcpEntry to drop the connection.
  EXPECT_EQ(given->dwState, static_cast<DWORD>(MIB_TCP_STATE_DELETE_TCB));
  const std::uint8_t local[4] = {192, 168, 1, 5};
  const std::uint8_t remote[4] = {93, 184, 216, 34};
  // Addresses are compared byte by byte in network order, the first octet first.
  EXPECT_EQ(std::memcmp(&given->dwLocalAddr, local, 4), 0);
  EXPECT_EQ(std::memcmp(&given->dwRemoteAddr, remote, 4), 0);
  EXPECT_EQ(HostPort(given->dwLocalPort), 50000);
  EXPECT_EQ(HostPort(given->dwRemotePort), 443);
}

TEST(TcpCloseRowTest, ARefusalOfTheSystemIsAFailure) {
  // Every answer other than NO_ERROR must make the close report failure.
  for (const DWORD refusal : {DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_NOT_FOUND},
                              DWORD{ERROR_MR_MID_NOT_FOUND}, DWORD{ERROR_NOT_SUPPORTED}})
    EXPECT_FALSE(CloseTcpConnection({"127.0.0.1", "1", "127.0.0.1", "2"}, [&](MIB_TCPROW*) {
      return refusal;
    })) << refusal;
}

}  // namespace
}  // namespace halvane
