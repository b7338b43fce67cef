/*
 * Feeds IPv6 TCP and UDP endpoints through the shared fixture beside IPv4 ones, then checks their
 * rows, their marks across refreshes, loopback hiding, the counters, and what happens when a
 * family is switched off. Set6 replaces only the IPv6 tables, then Fill or Refresh replaces the
 * IPv4 ones and runs the list.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "connlist/connection_list_fixture.h"

// IPv6 endpoints become rows of their own protocols and follow the rules of their IPv4 kin.

namespace halvane {
namespace {

using fakes::Tcp;
using fakes::Tcp6;
using fakes::Udp;
using fakes::Udp6;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

class Ipv6RowsTest : public ConnectionListTest {
 protected:
  Ipv6RowsTest() {
    identity.AddProcess(70, "python3", "/usr/bin/python3");
    identity.AddProcess(80, "ssh", "/usr/bin/ssh");
  }
  void Set6(std::vector<RawTcp6Row> tcp6, std::vector<RawUdp6Row> udp6 = {}) {
    tables.tcp6 = std::move(tcp6);
    tables.udp6 = std::move(udp6);
  }
};

TEST_F(Ipv6RowsTest, EachFamilyFollowsItsIpv4RowsInTheirTable) {
  Set6({Tcp6(2, "::", 8766, "::", 0, 70)}, {Udp6("fe80::1", 546, 70)});
  // Scope 2, named eth0, makes the link-local address print as fe80::1%eth0.
  tables.udp6[0].local.scope = 2;
  tables.interfaceNames[2] = "eth0";
  Fill({Tcp(2, "0.0.0.0", 8766, "0.0.0.0", 0, 70)}, {Udp("0.0.0.0", 68, 70)});
  view.SetSortColumn(ConnectionViewModel::kNoColumn);
  EXPECT_THAT(Rows(), UnorderedElementsAre(
                          "TCP 70 0.0.0.0:8766>0.0.0.0:0 [监听] mark=",
                          "TCPv6 70 :::8766>:::0 [监听] mark=", "UDP 70 0.0.0.0:68>: [] mark=",
                          "UDPv6 70 fe80::1%eth0:546>: [] mark="));
  // The snapshot keeps IPv4 and IPv6 TCP endpoints in one list, the IPv4 one first, told apart by
  // the Ipv6 flag.
  EXPECT_EQ(snapshot.tcpEndpoints.size(), 2u);
  EXPECT_FALSE(snapshot.tcpEndpoints[0].Ipv6);
  EXPECT_TRUE(snapshot.tcpEndpoints[1].Ipv6);
}

TEST_F(Ipv6RowsTest, TcpV6RowsAreMarkedChangedAndNewAsTcpRows) {
  Set6({Tcp6(5, "::1", 40000, "::1", 22, 80)});
  Fill({});
  // The known key moves from state 5 to state 8 and gets mark md, while the new key gets add.
  Set6({Tcp6(8, "::1", 40000, "::1", 22, 80),
        Tcp6(5, "2001:db8::5", 40001, "2001:db8::1", 443, 80)});
  Refresh({});
  EXPECT_THAT(Rows(),
              UnorderedElementsAre("TCPv6 80 ::1:40000>::1:22 [等待关闭] mark=md",
                                   "TCPv6 80 2001:db8::5:40001>2001:db8::1:443 [已建立] mark=add"));
  // A further refresh with nothing changed clears both marks.
  Refresh({});
  EXPECT_THAT(Rows(),
              UnorderedElementsAre("TCPv6 80 ::1:40000>::1:22 [等待关闭] mark=",
                                   "TCPv6 80 2001:db8::5:40001>2001:db8::1:443 [已建立] mark="));
}

TEST_F(Ipv6RowsTest, TheLoopbackRuleHidesIpv6LoopbackConnections) {
  window.showLocal = false;
  // Of the four IPv6 endpoints, one is hidden with showLocal off, leaving three rows of the single
  // program PID 80.
  Set6({Tcp6(5, "::1", 40000, "::1", 22, 80), Tcp6(2, "::1", 22, "::", 0, 80),
        Tcp6(5, "::1", 40002, "2001:db8::1", 22, 80)},
       {Udp6("::1", 53, 80)});
  Fill({});
  EXPECT_EQ(view.RowCount(), 3u);
  EXPECT_EQ(window.netCount, "3");
  EXPECT_EQ(window.appCount, "1");
}

TEST_F(Ipv6RowsTest, AFamilyLeftOutGoesAtTheNextRefresh) {
  Set6({Tcp6(2, "::", 22, "::", 0, 80)});
  Fill({Tcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 80)});
  ASSERT_EQ(view.RowCount(), 2u);
  snapshot.SetFamilies({.ipv4 = true, .ipv6 = false});
  // With IPv6 off, the TCPv6 row goes and the IPv4 row stays.
  Refresh({Tcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 80)});
  EXPECT_THAT(Rows(), ElementsAre("TCP 80 0.0.0.0:22>0.0.0.0:0 [监听] mark="));
  snapshot.SetFamilies({.ipv4 = false, .ipv6 = true});
  // With the families swapped, the IPv4 row goes and the IPv6 row returns as new, marked add,
  // because it was dropped at the previous refresh.
  Refresh({Tcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 80)});
  EXPECT_THAT(Rows(), ElementsAre("TCPv6 80 :::22>:::0 [监听] mark=add"));
}

}  // namespace
}  // namespace halvane
