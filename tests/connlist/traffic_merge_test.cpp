// Kept rows take their connection's byte counts at every refresh, and their rates since the last.
#include <gtest/gtest.h>

#include "connlist/connection_list_fixture.h"

namespace halvane {
namespace {

using fakes::Tcp;
using fakes::Udp;
using std::chrono::seconds;

RawTcpRow Counted(RawTcpRow row, std::uint64_t sent, std::uint64_t received) {
  row.bytes = TcpByteCounts{sent, received};
  return row;
}

// Sent, received, send rate, receive rate.
std::string Traffic(const ConnectionRow& r) {
  return NumberText(r.BytesSent) + "/" + NumberText(r.BytesReceived) + " " +
         NumberText(r.SendRate) + "/" + NumberText(r.ReceiveRate);
}

class TrafficMergeTest : public ConnectionListTest {
 protected:
  TrafficMergeTest() { identity.AddProcess(10, "web", "/usr/bin/web", "Web server", "Web Ltd"); }

  void FillAt(seconds when, std::vector<RawTcpRow> tcp, std::vector<RawUdpRow> udp = {}) {
    tables.readTime = when;
    Fill(std::move(tcp), std::move(udp));
  }
  void RefreshAt(seconds when, std::vector<RawTcpRow> tcp, std::vector<RawUdpRow> udp = {}) {
    tables.readTime = when;
    Refresh(std::move(tcp), std::move(udp));
  }
  const ConnectionRow& Web() const { return RowOf(10, 80)->record; }

  const RawTcpRow web = Tcp(5, "10.0.0.1", 80, "10.0.0.2", 50000, 10);
};

TEST_F(TrafficMergeTest, KeptRowsTakeNewCountsAndRatesAtEveryRefresh) {
  FillAt(seconds(10), {Counted(web, 100, 200)}, {Udp("0.0.0.0", 53, 10)});
  ListRow* row = RowOf(10, 80);
  EXPECT_EQ(Traffic(Web()), "100/200 /");
  EXPECT_EQ(Traffic(RowOf(10, 53)->record), "/ /");  // UDP counts nothing

  RefreshAt(seconds(12), {Counted(web, 2100, 1200)});
  EXPECT_EQ(RowOf(10, 80), row);  // the same row, kept
  EXPECT_EQ(Traffic(Web()), "2100/1200 1000/500");
  EXPECT_EQ(Web().Mark, "");  // traffic alone changes no mark

  // A counter that went down belongs to a new connection on the same endpoints.
  RefreshAt(seconds(13), {Counted(web, 50, 60)});
  EXPECT_EQ(Traffic(Web()), "50/60 /");

  RefreshAt(seconds(15), {Counted(web, 50, 4060)});
  EXPECT_EQ(Traffic(Web()), "50/4060 0/2000");

  // Counting turned off: the cells empty out.
  RefreshAt(seconds(16), {web});
  EXPECT_EQ(Traffic(Web()), "/ /");
  EXPECT_EQ(RowOf(10, 80), row);
}

TEST_F(TrafficMergeTest, WithoutReadTimesCountsComeButNoRates) {
  Fill({Counted(web, 100, 200)});
  Refresh({Counted(web, 300, 400)});
  EXPECT_EQ(Traffic(Web()), "300/400 /");
}

TEST_F(TrafficMergeTest, ClosedRowKeepsItsCountsWithoutRates) {
  window.keepClosed = true;
  FillAt(seconds(1), {Counted(web, 100, 200)});
  RefreshAt(seconds(2), {Counted(web, 300, 400)});
  RefreshAt(seconds(3), {});
  EXPECT_TRUE(Web().Closed);
  EXPECT_EQ(Traffic(Web()), "300/400 /");
}

// A new socket that took the same ends keeps the row, which then names the new socket: closing
// the connection must reach the one the row shows now.
TEST_F(TrafficMergeTest, KeptRowsTakeTheSocketTheirEndsBelongToNow) {
  RawTcpRow first = web;
  first.socketId = 4711;
  Fill({first});
  ListRow* row = RowOf(10, 80);
  EXPECT_EQ(Web().SocketId, 4711u);
  RawTcpRow second = web;
  second.socketId = 4712;
  Refresh({second});
  EXPECT_EQ(RowOf(10, 80), row);
  EXPECT_EQ(Web().SocketId, 4712u);
}

}  // namespace
}  // namespace halvane
