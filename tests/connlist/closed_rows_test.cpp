// Rows whose endpoint went stay one more refresh as closed rows while the window keeps them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "connlist/connection_list_fixture.h"

namespace halvane {
namespace {

using fakes::Tcp;
using fakes::Udp;
using ::testing::UnorderedElementsAre;

// Keeps gone rows as closed rows (keepClosed) and knows two processes, PID 10 and PID 20, shared
// by every test here.
class ClosedRowsTest : public ConnectionListTest {
 protected:
  ClosedRowsTest() {
    identity.AddProcess(10, "web", "/usr/bin/web", "Web server", "Web Ltd");
    identity.AddProcess(20, "dns", "/usr/bin/dns", "Resolver", "Net Co");
    window.keepClosed = true;
  }

  // State 2 shows as 监听 and state 5 as 已建立 in the expected rows below.
  const RawTcpRow listener = Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 10);
  const RawTcpRow established = Tcp(5, "10.0.0.1", 80, "10.0.0.2", 50000, 10);
  const RawTcpRow loopback = Tcp(5, "127.0.0.1", 8080, "127.0.0.1", 40000, 10);
  // A UDP row has no remote end, so its summary reads ">:".
  const RawUdpRow resolver = Udp("0.0.0.0", 53, 20);
};

TEST_F(ClosedRowsTest, GoneEndpointStaysOneRefreshThenGoes) {
  Fill({listener, established}, {resolver});
  // The established TCP and the UDP endpoint vanish: both stay this refresh as 已关闭 rows, and the
  // listener is unchanged.
  Refresh({listener}, {});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "TCP 10 10.0.0.1:80>10.0.0.2:50000 [已关闭] mark=",
                                           "UDP 20 0.0.0.0:53>: [已关闭] mark="));
  // Closed rows count neither as connections nor as programs.
  EXPECT_EQ(window.netCount, "1");
  // PID 20 is left with only a closed row, so one program remains.
  EXPECT_EQ(window.appCount, "1");

  // A second refresh without them removes the closed rows for good.
  Refresh({listener}, {});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark="));
  EXPECT_EQ(window.netCount, "1");
}

TEST_F(ClosedRowsTest, ReturningEndpointGetsANewRowBesideTheClosedOne) {
  Fill({listener, established});
  Refresh({listener});
  // The key returns while its closed row stands: the result is a fresh row marked add and no
  // closed row, so netCount is 2.
  Refresh({listener, established});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "TCP 10 10.0.0.1:80>10.0.0.2:50000 [已建立] mark=add"));
  EXPECT_EQ(window.netCount, "2");
}

TEST_F(ClosedRowsTest, ClosedRowNeverPairsWithAnEndpointOfItsKey) {
  Fill({listener, established});
  Refresh({listener});
  // The same key comes back while the closed row still stands: a new row, the closed one goes.
  Refresh({listener, established});
  // Counts rows still flagged Closed; zero among two rows means the returning endpoint replaced
  // the closed row and did not revive it.
  std::size_t closed = 0;
  for (const ConnectionRow* r : Records())
    closed += r->Closed ? 1 : 0;
  EXPECT_EQ(closed, 0u);
  EXPECT_EQ(view.RowCount(), 2u);
}

TEST_F(ClosedRowsTest, RowsLeftOutByAnOptionGoAtOnce) {
  Fill({listener, loopback});
  // With showLocal off the loopback row is dropped at once, not kept as closed, even though
  // keepClosed is on.
  window.showLocal = false;
  Refresh({listener, loopback});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark="));
}

TEST_F(ClosedRowsTest, RowsOfAFamilyNoLongerReadGoAtOnce) {
  tables.tcp6 = {fakes::Tcp6(5, "::1", 443, "::1", 50001, 10)};
  Fill({listener});
  ASSERT_EQ(view.RowCount(), 2u);
  // Switching IPv6 reading off removes the IPv6 row straight away rather than leaving it closed.
  snapshot.SetFamilies({.ipv4 = true, .ipv6 = false});
  Refresh({listener});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark="));
}

TEST_F(ClosedRowsTest, DroppingClosedRowsKeepsTheCountsAndSelectsARow) {
  Fill({listener, established});
  view.SelectRow(RowOf(10, 80));
  for (std::size_t i = 0; i < view.RowCount(); ++i)
    if (view.RowAt(i)->record.RemotePort == 50000)
      view.SelectRow(view.RowAt(i));
  Refresh({listener});
  // Dropping that selected closed row leaves exactly one selected row and a netCount of 1.
  list.DropClosedRows();
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark="));
  EXPECT_EQ(window.netCount, "1");
  EXPECT_EQ(view.SelectedCount(), 1u);
}

TEST_F(ClosedRowsTest, WithoutTheOptionGoneRowsGoAtOnce) {
  // With keepClosed off, endpoints that vanish take their rows with them at the first refresh.
  window.keepClosed = false;
  Fill({listener, established}, {resolver});
  Refresh({listener});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark="));
}

}  // namespace
}  // namespace halvane
