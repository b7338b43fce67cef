// The system's own tables, with sockets of this process on the loopback address.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "platform/windows/ip_helper_tables.h"
#include "platform/windows/windows_identity.h"
#include "snapshot/connection_snapshot.h"
#include "windows_test_support.h"

namespace halvane {
namespace {

using testing_windows::RunningUnderWine;

// These equal the MIB_TCP_STATE numbers Windows uses for a listening and an established TCP
// connection. Both the raw rows' state and the snapshot's StateCode are compared against them.
constexpr int kListenState = 2;
constexpr int kEstablishedState = 5;

// Owns one Winsock socket and closes it on destruction unless it is INVALID_SOCKET. Copying is
// deleted so that each handle is closed exactly once.
class Socket {
 public:
  Socket(int type, int protocol) : socket_(::socket(AF_INET, type, protocol)) {}
  explicit Socket(SOCKET accepted) : socket_(accepted) {}
  ~Socket() {
    if (socket_ != INVALID_SOCKET)
      closesocket(socket_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  SOCKET get() const { return socket_; }

  // Binds to 127.0.0.1 on a port the system chooses and returns that port.
  std::uint16_t BindLoopback() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
      return 0;
    return LocalPort();
  }
  // Asks the system for the bound address, then turns the port from network byte order into host
  // order.
  std::uint16_t LocalPort() const {
    sockaddr_in address{};
    int length = sizeof(address);
    getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
  }

 private:
  SOCKET socket_;
};

// A listener, a client connected to it and the accepted end, plus a UDP socket.
class LoopbackSockets : public ::testing::Test {
 protected:
  // The order matters here. listen must come before connect, or the connect is refused. connect
  // returns once the handshake completes against the backlog of one, and accept then takes that
  // queued connection. The client's port only exists after connect, because connect binds it
  // implicitly.
  void SetUp() override {
    ASSERT_TRUE(winsock_.Started());
    listenPort_ = listener_.BindLoopback();
    ASSERT_NE(listenPort_, 0);
    ASSERT_EQ(listen(listener_.get(), 1), 0);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    target.sin_port = htons(listenPort_);
    ASSERT_EQ(connect(client_.get(), reinterpret_cast<sockaddr*>(&target), sizeof(target)), 0);
    clientPort_ = client_.LocalPort();
    // accept is passed no address buffers. The result is wrapped so the accepted end is closed
    // when the fixture is torn down.
    accepted_ = std::make_unique<Socket>(accept(listener_.get(), nullptr, nullptr));
    ASSERT_NE(accepted_->get(), INVALID_SOCKET);
    udpPort_ = udp_.BindLoopback();
    ASSERT_NE(udpPort_, 0);
  }

  // The table's owner PID is this process's, except that Wine 8 reports 0 for every socket.
  static void ExpectOwnedByThisProcess(std::uint32_t pid) {
    if (RunningUnderWine() && pid == 0) {
      std::printf("owner PID not checked: Wine reports PID 0 as the owner of every socket\n");
      return;
    }
    EXPECT_EQ(pid, GetCurrentProcessId());
  }

  // This member is declared before the sockets, so it is constructed first and destroyed last.
  // Every socket is therefore created and closed while Winsock is started.
  testing_windows::WinsockSession winsock_;
  Socket listener_{SOCK_STREAM, IPPROTO_TCP};
  Socket client_{SOCK_STREAM, IPPROTO_TCP};
  Socket udp_{SOCK_DGRAM, IPPROTO_UDP};
  std::unique_ptr<Socket> accepted_;
  std::uint16_t listenPort_ = 0;
  std::uint16_t clientPort_ = 0;
  std::uint16_t udpPort_ = 0;
};

// The four address bytes in dotted order, compared with the rows' localAddr and remoteAddr.
const Ipv4Bytes kLoopbackBytes{127, 0, 0, 1};

TEST_F(LoopbackSockets, TheListenerBothEndsAndTheUdpSocketAreInTheTables) {
  WindowsConnectionTables tables(BindIpHelperEntryPoints(), GetProcessHeap());
  const std::vector<RawTcpRow> tcp = tables.ReadTcpTable();
  const std::vector<RawUdpRow> udp = tables.ReadUdpTable();

  // The accepted end also has listenPort_ as its local port. The listening row is therefore picked
  // out by its LISTEN state as well.
  const auto listening = std::find_if(tcp.begin(), tcp.end(), [&](const RawTcpRow& row) {
    return row.localPort == listenPort_ && row.state == kListenState;
  });
  ASSERT_NE(listening, tcp.end());
  EXPECT_EQ(listening->localAddr, kLoopbackBytes);
  ExpectOwnedByThisProcess(listening->pid);

  // The client's end has the system-chosen client port locally and the listener's port as its
  // remote port.
  const auto clientEnd = std::find_if(tcp.begin(), tcp.end(), [&](const RawTcpRow& row) {
    return row.localPort == clientPort_ && row.remotePort == listenPort_;
  });
  ASSERT_NE(clientEnd, tcp.end());
  EXPECT_EQ(clientEnd->state, kEstablishedState);
  EXPECT_EQ(clientEnd->remoteAddr, kLoopbackBytes);
  ExpectOwnedByThisProcess(clientEnd->pid);

  // The server end shares the listener's local port and is told apart from it by its remote port,
  // which is the client's port.
  const auto serverEnd = std::find_if(tcp.begin(), tcp.end(), [&](const RawTcpRow& row) {
    return row.localPort == listenPort_ && row.remotePort == clientPort_;
  });
  ASSERT_NE(serverEnd, tcp.end());
  EXPECT_EQ(serverEnd->state, kEstablishedState);

  // A UDP row has no remote side, so its local port alone identifies it.
  const auto datagram = std::find_if(
      udp.begin(), udp.end(), [&](const RawUdpRow& row) { return row.localPort == udpPort_; });
  ASSERT_NE(datagram, udp.end());
  EXPECT_EQ(datagram->localAddr, kLoopbackBytes);
  ExpectOwnedByThisProcess(datagram->pid);
}

// The snapshot turns the raw rows into Endpoint records, with addresses as text and an owner
// resolved to a process identity.
TEST_F(LoopbackSockets, TheSnapshotGivesTheRowsTheirTextsAndThisProgramsIdentity) {
  WindowsConnectionTables tables(BindIpHelperEntryPoints(), GetProcessHeap());
  WindowsProcessIdentity identity;
  ConnectionSnapshot snapshot(tables, identity);
  snapshot.ReadConnectionTables();

  const std::uint16_t port = listenPort_;
  const auto listening = std::find_if(
      snapshot.tcpEndpoints.begin(), snapshot.tcpEndpoints.end(),
      [&](const Endpoint& rec) { return rec.LocalPort == port && rec.StateCode == kListenState; });
  ASSERT_NE(listening, snapshot.tcpEndpoints.end());
  EXPECT_EQ(listening->LocalIP, "127.0.0.1");
  // A listener has no peer, so its remote address reads as the any-address. No match entry is
  // attached to it.
  EXPECT_EQ(listening->RemoteIP, "0.0.0.0");
  EXPECT_TRUE(listening->Matched.empty());
  // Wine reports PID 0, so the identity is skipped there. Otherwise the owner resolves to this
  // test executable's name, path and version-resource strings.
  if (listening->Process->PID == 0u && RunningUnderWine()) {
    std::printf("identity not checked: Wine reports PID 0 as the owner of the listener\n");
  } else {
    EXPECT_EQ(listening->Process->PID, static_cast<std::uint32_t>(GetCurrentProcessId()));
    EXPECT_EQ(listening->Process->ProcessName, "platform_windows_tests.exe");
    EXPECT_EQ(listening->Process->ProcessPath, testing_windows::OwnProgramPath());
    EXPECT_EQ(listening->Process->Description, "Halvane Windows back-end tests");
    EXPECT_EQ(listening->Process->Company, "Halvane 测试组");
  }

  const std::uint16_t udpPort = udpPort_;
  const auto datagram = std::find_if(snapshot.udpEndpoints.begin(), snapshot.udpEndpoints.end(),
                                     [&](const Endpoint& rec) { return rec.LocalPort == udpPort; });
  ASSERT_NE(datagram, snapshot.udpEndpoints.end());
  // UDP rows carry state 0, an empty remote address and no remote port at all, rather than port 0.
  EXPECT_EQ(datagram->StateCode, 0);
  EXPECT_TRUE(datagram->RemoteIP.empty());
  EXPECT_FALSE(datagram->RemotePort.has_value());
}

}  // namespace
}  // namespace halvane
