/*
 * Checks RemoteRows, which parses a host's stream fed in arbitrary pieces and gives the rows of
 * the last complete refresh to ReadRows as TCP and UDP endpoint lists. Streams are built with
 * StreamWriter from ConnectionRow lists, one refresh per list, so each test compares what went in
 * with what comes out. The tests cover shared process blocks, following refreshes, and a new
 * stream replacing the old one only once complete. They also cover reading on another thread while
 * bytes arrive and the stop message of a newer protocol.
 */
#include "app/remote_rows.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "connlist/tcp_state_text.h"
#include "stream/stream_messages.h"
#include "stream/stream_writer.h"

namespace halvane {
namespace {

ConnectionRow Row(const char* protocol, const char* state, std::uint16_t localPort,
                  std::uint32_t pid) {
  ConnectionRow rec;
  rec.Protocol = protocol;
  rec.StateCode = TcpStateCodeOf(state);
  rec.LocalIP = "10.0.0.2";
  rec.LocalPort = localPort;
  rec.Process.Edit().PID = pid;
  rec.Process.Edit().ProcessName = "nginx";
  rec.Process.Edit().ProcessPath = "/usr/sbin/nginx";
  return rec;
}

// A writer's stream: the header and one refresh per list of rows.
std::string StreamOf(const std::vector<std::vector<ConnectionRow>>& refreshes) {
  StreamWriter writer;
  std::string bytes = StreamWriter::Header({"web-3", "Linux 6.1", "2.5", 10});
  for (const std::vector<ConnectionRow>& rows : refreshes) {
    std::vector<const ConnectionRow*> pointers;
    for (const ConnectionRow& rec : rows)
      pointers.push_back(&rec);
    bytes += writer.Refresh(pointers);
  }
  return bytes;
}

std::vector<PortNumber> PortsOf(const EndpointList& recs) {
  std::vector<PortNumber> ports;
  for (const Endpoint& rec : recs)
    ports.push_back(rec.LocalPort);
  return ports;
}

TEST(RemoteRows, ReadsTheRowsOfTheLastCompleteRefreshAsEndpoints) {
  RemoteRows rows;
  const std::string stream = StreamOf(
      {{Row("TCP", "监听", 80, 7), Row("TCPv6", "已建立", 443, 7), Row("UDP", "", 53, 9)}});
  // In pieces, cut anywhere: only the last one completes the refresh.
  EXPECT_FALSE(rows.Feed(stream.substr(0, stream.size() - 1)));
  EXPECT_TRUE(rows.Feed(stream.substr(stream.size() - 1)));
  EndpointList tcp, udp;
  rows.ReadRows(tcp, udp);
  ASSERT_EQ(tcp.size(), 2u);
  EXPECT_EQ(PortsOf(udp), std::vector<PortNumber>{53});
  for (const Endpoint& rec : tcp) {
    // TCPv6 rows come out with Ipv6 set; TCP and TCPv6 rows both land in the tcp list.
    EXPECT_EQ(rec.Ipv6, rec.LocalPort == 443);
    EXPECT_EQ(TcpStateText(rec.StateCode), rec.LocalPort == 443 ? "已建立" : "监听");
    EXPECT_EQ(rec.Process->ProcessPath, "/usr/sbin/nginx");
    EXPECT_EQ(rec.Process->PID, 7u);
  }
  // The endpoints of one process share its block; another process has its own.
  EXPECT_TRUE(tcp[0].Process.SharesWith(tcp[1].Process));
  EXPECT_FALSE(tcp[0].Process.SharesWith(udp[0].Process));
  EXPECT_EQ(udp[0].Process->PID, 9u);
  EXPECT_FALSE(rows.StopMessage());
}

// Texts that run together the same way still name two processes.
TEST(RemoteRows, ProcessesWhoseTextsJoinAlikeKeepTheirOwnTexts) {
  using namespace std::string_literals;
  ConnectionRow first = Row("TCP", "监听", 80, 7);
  first.Process.Edit().ProcessName = "x"s;
  // x with \0y and x\0 with y join into the same bytes, yet they must stay two processes.
  first.Process.Edit().ProcessPath = "\0y"s;
  ConnectionRow second = Row("TCP", "监听", 81, 7);
  second.Process.Edit().ProcessName = "x\0"s;
  second.Process.Edit().ProcessPath = "y"s;
  // The same process texts run by another account.
  ConnectionRow third = first;
  third.LocalPort = 82;
  auto owner = std::make_shared<OwnerDetails>();
  owner->User = "www-data";
  third.Process.Edit().Owner = owner;
  RemoteRows rows;
  rows.Feed(StreamOf({{first, second, third}}));
  EndpointList tcp, udp;
  rows.ReadRows(tcp, udp);
  ASSERT_EQ(tcp.size(), 3u);
  for (const Endpoint& rec : tcp) {
    // Each endpoint keeps its own name, and only port 82 has an owner.
    EXPECT_EQ(rec.Process->ProcessName, rec.LocalPort == 81 ? "x\0"s : "x"s);
    EXPECT_EQ(rec.Process->Owner != nullptr, rec.LocalPort == 82) << NumberText(rec.LocalPort);
  }
}

// Owner details alike do not make two processes one.
TEST(RemoteRows, ProcessesWithTheSameOwnerDetailsKeepTheirOwnPids) {
  auto owner = std::make_shared<OwnerDetails>();
  owner->User = "www-data";
  owner->ParentPID = 1;
  ConnectionRow first = Row("TCP", "监听", 80, 7);
  first.Process.Edit().Owner = owner;
  ConnectionRow second = Row("TCP", "监听", 81, 8);
  second.Process.Edit().Owner = owner;
  RemoteRows rows;
  rows.Feed(StreamOf({{first, second}}));
  EndpointList tcp, udp;
  rows.ReadRows(tcp, udp);
  ASSERT_EQ(tcp.size(), 2u);
  // Equal owner details do not merge the processes: each endpoint keeps its own PID.
  EXPECT_EQ(tcp[0].Process->PID, 7u);
  EXPECT_EQ(tcp[1].Process->PID, 8u);
  EXPECT_EQ(tcp[1].Process->Owner->ParentPID, 1u);
}

TEST(RemoteRows, ANewStreamKeepsTheLastRowsUntilItsFirstRefreshIsComplete) {
  RemoteRows rows;
  rows.Feed(StreamOf({{Row("TCP", "监听", 80, 7)}}));
  // Until the new stream's first refresh is complete, ReadRows keeps giving the old stream's rows.
  rows.StartNewStream();
  const std::string next = StreamOf({{Row("TCP", "监听", 8080, 8)}});
  rows.Feed(next.substr(0, next.size() / 2));
  EndpointList tcp, udp;
  rows.ReadRows(tcp, udp);
  EXPECT_EQ(PortsOf(tcp), std::vector<PortNumber>{80});
  rows.Feed(next.substr(next.size() / 2));
  rows.ReadRows(tcp, udp);
  EXPECT_EQ(PortsOf(tcp), std::vector<PortNumber>{8080});
}

TEST(RemoteRows, FollowsTheDeltasOfTheStream) {
  RemoteRows rows;
  // The second refresh replaces the first: UDP 53 is gone and port 22 joins 80.
  rows.Feed(StreamOf({{Row("TCP", "监听", 80, 7), Row("UDP", "", 53, 9)},
                      {Row("TCP", "监听", 80, 7), Row("TCP", "监听", 22, 1)}}));
  EndpointList tcp, udp;
  rows.ReadRows(tcp, udp);
  EXPECT_EQ(PortsOf(tcp), (std::vector<PortNumber>{22, 80}));
  EXPECT_TRUE(udp.empty());
}

TEST(RemoteRows, BytesThatComeWhileARefreshReadsAreReadLater) {
  RemoteRows rows;
  std::vector<ConnectionRow> list;
  for (int port = 1000; port < 1200; ++port)
    list.push_back(Row("TCP", "监听", static_cast<std::uint16_t>(port), 7));
  const std::string stream = StreamOf({list});
  std::atomic<bool> fed{false};
  // Reads over and over on another thread while the main thread feeds 97-byte pieces.
  std::thread refreshes([&] {
    EndpointList tcp, udp;
    while (!fed)
      rows.ReadRows(tcp, udp);
  });
  for (std::size_t at = 0; at < stream.size(); at += 97)
    rows.Feed(std::string_view(stream).substr(at, 97));
  fed = true;
  refreshes.join();
  EndpointList tcp, udp;
  rows.ReadRows(tcp, udp);
  EXPECT_EQ(tcp.size(), list.size());
  // No bytes are left waiting once feeding has stopped and a last read has run.
  EXPECT_FALSE(rows.HasKeptBytes());
}

TEST(RemoteRows, ANewerProtocolStopsTheStreamWithTheReadersMessage) {
  RemoteRows rows;
  rows.Feed(R"({"type":"header","protocol":99,"host":"h","system":"s","halvane":"9"})"
            "\n");
  const std::optional<std::string> message = rows.StopMessage();
  ASSERT_TRUE(message);
  EXPECT_NE(message->find(stream_messages::NewerProtocol(99)), std::string::npos) << *message;
  // Starting a new stream clears the stop message.
  rows.StartNewStream();
  EXPECT_FALSE(rows.StopMessage());
}

}  // namespace
}  // namespace halvane
