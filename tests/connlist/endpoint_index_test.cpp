/*
 * Exercises EndpointIndex, which finds endpoints by a row's key and hands each one out only once.
 * FirstFree returns the lowest untaken index with that key, or kNone; Take claims an index;
 * MarkTaken then writes "ok" into Matched on the claimed endpoints. An endpoint already marked
 * before the index is built counts as taken. Table-driven cases pin down which fields form the key
 * for TCP and for UDP.
 */
#include "connlist/endpoint_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace halvane {
namespace {

// Defaults leave the remote end empty with no port, and state 5; an absent port is not port 0.
Endpoint MakeEndpoint(Pid pid, std::string localIp, PortNumber localPort, std::string remoteIp = "",
                      PortNumber remotePort = std::nullopt, std::int32_t state = 5) {
  Endpoint rec;
  rec.StateCode = state;
  rec.Process.Edit().PID = pid;
  rec.LocalIP = std::move(localIp);
  rec.LocalPort = localPort;
  rec.RemoteIP = std::move(remoteIp);
  rec.RemotePort = remotePort;
  return rec;
}

// Copies only the key fields, PID and both addresses and ports, so the row has the endpoint's key
// and nothing more.
ConnectionRow RowOf(const Endpoint& e) {
  ConnectionRow row;
  row.Process.Edit().PID = e.Process->PID;
  row.LocalIP = e.LocalIP;
  row.LocalPort = e.LocalPort;
  row.RemoteIP = e.RemoteIP;
  row.RemotePort = e.RemotePort;
  return row;
}

TEST(EndpointIndexTest, EndpointsOfOneKeyAreTakenInArrayOrder) {
  EndpointList endpoints = {MakeEndpoint(7, "10.0.0.1", 80, "10.0.0.2", 5000, 5),
                            MakeEndpoint(7, "10.0.0.1", 81, "10.0.0.2", 5000, 2),
                            MakeEndpoint(7, "10.0.0.1", 80, "10.0.0.2", 5000, 8),
                            MakeEndpoint(7, "10.0.0.1", 80, "10.0.0.2", 5000, 11)};
  EndpointIndex index(endpoints, Transport::Tcp);
  const ConnectionRow row = RowOf(endpoints[0]);
  // Indices 0, 2 and 3 share one key and index 1 differs only by local port 81, so the free index
  // steps 0, 2, 3.
  for (const std::uint32_t expected : {0u, 2u, 3u}) {
    const std::uint32_t at = index.FirstFree(row);
    ASSERT_EQ(at, expected);
    EXPECT_EQ(index.StateCodeOf(at), endpoints[expected].StateCode);
    EXPECT_EQ(index.FirstFree(row), expected) << "not taken until Take";
    index.Take(at);
  }
  // Once all three are taken the key is exhausted, yet the port-81 endpoint at index 1 is still
  // free.
  EXPECT_EQ(index.FirstFree(row), EndpointIndex::kNone);
  EXPECT_EQ(index.FirstFree(RowOf(endpoints[1])), 1u);
}

TEST(EndpointIndexTest, MarkTakenSetsMatchedOnTheTakenEndpointsOnly) {
  EndpointList endpoints = {MakeEndpoint(1, "0.0.0.0", 53), MakeEndpoint(1, "0.0.0.0", 53),
                            MakeEndpoint(2, "0.0.0.0", 53)};
  EndpointIndex index(endpoints, Transport::Udp);
  // Takes index 2 (PID 2) and then index 0, the first free of PID 1, leaving index 1 untaken.
  index.Take(index.FirstFree(RowOf(endpoints[2])));
  index.Take(index.FirstFree(RowOf(endpoints[0])));
  EXPECT_EQ(endpoints[0].Matched, "") << "marked only by MarkTaken";
  index.MarkTaken();
  EXPECT_EQ(endpoints[0].Matched, "ok");
  EXPECT_EQ(endpoints[1].Matched, "");
  EXPECT_EQ(endpoints[2].Matched, "ok");
}

TEST(EndpointIndexTest, EndpointMatchedBeforeTheIndexCountsAsTaken) {
  EndpointList endpoints = {MakeEndpoint(1, "0.0.0.0", 53), MakeEndpoint(1, "0.0.0.0", 53)};
  endpoints[0].Matched = "ok";
  EndpointIndex index(endpoints, Transport::Udp);
  // Endpoint 0 is already "ok" when the index is built, so the first free index of that key is 1.
  EXPECT_EQ(index.FirstFree(RowOf(endpoints[0])), 1u);
}

struct KeyCase {
  const char* name;
  Transport transport;
  Endpoint endpoint;
  ConnectionRow row;
  bool found;
};

ConnectionRow Row(Pid pid, std::string localIp, PortNumber localPort, std::string remoteIp,
                  PortNumber remotePort) {
  return RowOf(MakeEndpoint(pid, std::move(localIp), localPort, std::move(remoteIp), remotePort));
}

// Changing any key field must miss, and matching key fields must hit however long or empty they
// are.
TEST(EndpointIndexTest, EveryKeyFieldCountsAndNothingElse) {
  const std::string longText(300, 'x');
  const std::vector<KeyCase> cases = {
      {"SameTcpKey", Transport::Tcp, MakeEndpoint(1, "a", 2, "b", 3), Row(1, "a", 2, "b", 3), true},
      {"OtherRemotePort", Transport::Tcp, MakeEndpoint(1, "a", 2, "b", 3), Row(1, "a", 2, "b", 4),
       false},
      {"OtherPid", Transport::Tcp, MakeEndpoint(1, "a", 2, "b", 3), Row(9, "a", 2, "b", 3), false},
      {"FieldsShiftedAcrossTheBorder", Transport::Tcp, MakeEndpoint(1, "a23", 4, "5", 6),
       Row(1, "a2", 4, "35", 6), false},
      {"NoPidIsNoPidZero", Transport::Tcp, MakeEndpoint(std::nullopt, "a", 2, "b", 3),
       Row(0, "a", 2, "b", 3), false},
      {"NoPortIsNoPortZero", Transport::Tcp, MakeEndpoint(1, "a", 2, "b", std::nullopt),
       Row(1, "a", 2, "b", 0), false},
      {"UdpIgnoresTheRemoteEnd", Transport::Udp, MakeEndpoint(1, "a", 2, "", std::nullopt),
       Row(1, "a", 2, "b", 3), true},
      {"LongFields", Transport::Tcp, MakeEndpoint(1, longText, 2, longText, 3),
       Row(1, longText, 2, longText, 3), true},
      {"LongFieldOneByteShorter", Transport::Tcp, MakeEndpoint(1, longText, 2, "b", 3),
       Row(1, longText.substr(1), 2, "b", 3), false},
      {"EmptyFields", Transport::Tcp,
       MakeEndpoint(std::nullopt, "", std::nullopt, "", std::nullopt),
       Row(std::nullopt, "", std::nullopt, "", std::nullopt), true},
  };
  for (const KeyCase& test : cases) {
    EndpointList endpoints = {test.endpoint};
    EndpointIndex index(endpoints, test.transport);
    EXPECT_EQ(index.FirstFree(test.row) != EndpointIndex::kNone, test.found) << test.name;
  }
}

TEST(EndpointIndexTest, ManyKeysEachFindTheirOwn) {
  EndpointList endpoints;
  // Local port i makes all 5000 keys distinct, while PIDs repeat every 97 and addresses every 251,
  // so each row must find exactly its own index.
  for (int i = 0; i < 5000; ++i)
    endpoints.push_back(
        MakeEndpoint(i % 97, "10.0." + std::to_string(i % 251) + ".1", i, "127.0.0.1", i % 13));
  EndpointIndex index(endpoints, Transport::Tcp);
  for (std::uint32_t i = 0; i < endpoints.size(); ++i)
    ASSERT_EQ(index.FirstFree(RowOf(endpoints[i])), i);
  EXPECT_EQ(index.FirstFree(Row(1, "10.0.1.1", 9999, "127.0.0.2", 0)), EndpointIndex::kNone);
}

}  // namespace
}  // namespace halvane
