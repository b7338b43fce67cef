/*
 * Checks that SumProcessTraffic totals the sent and received bytes of one process's rows, and that
 * ProcessTrafficLines turns the totals into two details lines.
 */
#include "app/process_traffic.h"

#include <gtest/gtest.h>

namespace halvane {
namespace {

// Builds a row whose process has the given PID and start time; nullopt counts mean the traffic is
// not counted.
ConnectionRow Row(std::uint32_t pid, std::uint64_t start, TrafficCount sent,
                  TrafficCount received) {
  ConnectionRow rec;
  rec.Process.Edit().PID = pid;
  rec.Process.Edit().StartTime = start;
  rec.BytesSent = sent;
  rec.BytesReceived = received;
  return rec;
}

TEST(ProcessTraffic, SumsTheOpenConnectionsOfThatProcessOnly) {
  const ConnectionRow first = Row(10, 7, 1000, 2048);
  const ConnectionRow second = Row(10, 7, 500, 1024);
  const ConnectionRow uncounted =
      Row(10, 7, std::nullopt, std::nullopt);  // UDP, or traffic not counted
  const ConnectionRow otherProcess = Row(20, 7, 99, 99);
  const ConnectionRow reusedPid = Row(10, 8, 99, 99);  // an earlier process with the same PID
  ConnectionRow closed = Row(10, 7, 99, 99);
  closed.Closed = true;
  // Only first and second match on both PID and start time, are open and have counts: 1000 + 500 =
  // 1500 sent and 2048 + 1024 = 3072 received.
  const ProcessTraffic total =
      SumProcessTraffic({&first, &uncounted, &otherProcess, &reusedPid, &closed, &second}, first);
  EXPECT_EQ(total.sent, 1500u);
  EXPECT_EQ(total.received, 3072u);
  EXPECT_EQ(total.counted, 2u);
  // 3072 bytes shows as 3.0 KB, so a KB here is 1024 bytes; 1500 / 1024 rounds to 1.5.
  EXPECT_EQ(ProcessTrafficLines(total),
            (std::vector<DetailsLine>{{"发送字节合计", "1.5 KB"}, {"接收字节合计", "3.0 KB"}}));
}

TEST(ProcessTraffic, NoCountedRowGivesNoLines) {
  const ConnectionRow udp = Row(10, 7, std::nullopt, std::nullopt);
  EXPECT_TRUE(ProcessTrafficLines(SumProcessTraffic({&udp}, udp)).empty());
  // Counted, if only zero bytes: the lines show.
  const ConnectionRow idle = Row(10, 7, 0, 0);
  EXPECT_EQ(ProcessTrafficLines(SumProcessTraffic({&idle}, idle)).size(), 2u);
}

}  // namespace
}  // namespace halvane
