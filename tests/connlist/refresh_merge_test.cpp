/*
 * Exercises how a refresh merges a new read of the TCP and UDP tables into the rows already
 * listed. Rows pair with endpoints by a key of protocol, PID, addresses and ports: a paired row is
 * kept, an unpaired row is deleted and an unpaired endpoint becomes a new row. Rows() renders each
 * row as protocol, PID, ends, state text and mark, so the tests read marks directly: "add" for a
 * new row, "md" for a changed state and empty otherwise, with new UDP rows keeping "add" across
 * refreshes. Further tests check that kept rows keep their process identity, that the view is
 * sorted again, and that each refresh takes its own process snapshot.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "connlist/connection_list_fixture.h"

namespace halvane {
namespace {

using fakes::KernelTcp;
using fakes::QueuedTcp;
using fakes::Tcp;
using fakes::Udp;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

class RefreshMergeTest : public ConnectionListTest {
 protected:
  // Two processes with full identity, shared by every test in the suite.
  RefreshMergeTest() {
    identity.AddProcess(10, "web.exe", "C:\\web.exe", "Web server", "Web Ltd");
    identity.AddProcess(20, "dns.exe", "C:\\dns.exe", "Resolver", "Net Co");
  }

  // Two TCP endpoints of process 10 on local port 80, one with no remote end, and a UDP endpoint
  // of process 20 on port 53.
  const RawTcpRow listener = Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 10);
  const RawTcpRow established = Tcp(5, "10.0.0.1", 80, "10.0.0.2", 50000, 10);
  const RawUdpRow resolver = Udp("0.0.0.0", 53, 20);
};

TEST_F(RefreshMergeTest, UnchangedRefreshEmptiesTcpMarksAndKeepsUdpMarks) {
  Fill({listener}, {resolver});
  const RawTcpRow newTcp = Tcp(5, "10.0.0.1", 81, "10.0.0.3", 40000, 10);
  const RawUdpRow newUdp = Udp("0.0.0.0", 5353, 20);
  Refresh({listener, newTcp}, {resolver, newUdp});
  // The first refresh marks only the two new endpoints with "add".
  ASSERT_THAT(Rows(), UnorderedElementsAre(
                          "TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                          "TCP 10 10.0.0.1:81>10.0.0.3:40000 [已建立] mark=add",
                          "UDP 20 0.0.0.0:53>: [] mark=", "UDP 20 0.0.0.0:5353>: [] mark=add"));
  // Names and counters are saved to show that a refresh with the same endpoints leaves them as
  // they were.
  const std::vector<std::string> namesBefore = Names();
  const std::string netBefore = window.netCount, appBefore = window.appCount;

  Refresh({listener, newTcp}, {resolver, newUdp});

  // This refresh clears the new TCP row's "add" while the new UDP row keeps its own.
  EXPECT_THAT(Rows(), UnorderedElementsAre(
                          "TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                          "TCP 10 10.0.0.1:81>10.0.0.3:40000 [已建立] mark=",
                          "UDP 20 0.0.0.0:53>: [] mark=", "UDP 20 0.0.0.0:5353>: [] mark=add"));
  EXPECT_EQ(Names(), namesBefore);
  EXPECT_EQ(window.netCount, netBefore);
  EXPECT_EQ(window.appCount, appBefore);
  // Four endpoints belonging to two programs.
  EXPECT_EQ(window.netCount, "4");
  EXPECT_EQ(window.appCount, "2");
}

TEST_F(RefreshMergeTest, StateChangeGivesMdThenEmpty) {
  Fill({listener, established});
  // Same key with another state value, so the row is kept but marked as changed.
  RawTcpRow closing = established;
  closing.state = 8;

  Refresh({listener, closing});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "TCP 10 10.0.0.1:80>10.0.0.2:50000 [等待关闭] mark=md"));

  // A second refresh with the same state clears "md".
  Refresh({listener, closing});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "TCP 10 10.0.0.1:80>10.0.0.2:50000 [等待关闭] mark="));

  RawTcpRow lastAck = established;
  lastAck.state = 10;
  // Another state change marks "md" again, although the previous mark was empty.
  Refresh({listener, lastAck});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "TCP 10 10.0.0.1:80>10.0.0.2:50000 [最后确认] mark=md"));
  // State changes replace no row, so the count stays 2.
  EXPECT_EQ(window.netCount, "2");
}

// A socket no process holds has no PID in its row and in the tables alike, so it keeps its row
// from one refresh to the next; a queued connection whose peer closed is a state change.
TEST_F(RefreshMergeTest, SocketsWithoutProcessKeepTheirRows) {
  const RawTcpRow timeWait = KernelTcp(11, "10.0.0.1", 80, "10.0.0.2", 50001);
  RawTcpRow queued = QueuedTcp("10.0.0.1", 80, "10.0.0.2", 50002, 10);
  Fill({listener, timeWait, queued});

  // With nothing changed, every row, the pidless ones too, is kept with an empty mark.
  Refresh({listener, timeWait, queued});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "TCP  10.0.0.1:80>10.0.0.2:50001 [等待时间] mark=",
                                           "TCP  10.0.0.1:80>10.0.0.2:50002 [已建立] mark="));

  // Changing only the queued row's state shows it is paired with its old row and marked "md", not
  // replaced.
  queued.state = 8;
  Refresh({listener, timeWait, queued});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "TCP  10.0.0.1:80>10.0.0.2:50001 [等待时间] mark=",
                                           "TCP  10.0.0.1:80>10.0.0.2:50002 [等待关闭] mark=md"));
  // No process-less row is described as the idle process.
  for (const ConnectionRow* r : Records())
    EXPECT_NE(r->Process->Description, kTestDescIdle) << NumberText(r->RemotePort);
}

// A row added by a refresh is tracked like any other, so its later state change gives "md".
TEST_F(RefreshMergeTest, StateChangeOfARowAddedByARefreshGivesMd) {
  Fill({listener});
  Refresh({listener, established});
  RawTcpRow finWait = established;
  finWait.state = 6;
  Refresh({listener, finWait});
  EXPECT_THAT(Rows(),
              UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                   "TCP 10 10.0.0.1:80>10.0.0.2:50000 [等待完成1] mark=md"));
}

TEST_F(RefreshMergeTest, VanishedRowsAreDeletedAndTheOthersKept) {
  Fill({listener, established}, {resolver});

  // The established TCP row and the UDP row are missing from the read, so both are deleted,
  // leaving one row of one program.
  Refresh({listener}, {});

  EXPECT_THAT(Rows(), ElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark="));
  EXPECT_EQ(window.netCount, "1");
  EXPECT_EQ(window.appCount, "1");
}

TEST_F(RefreshMergeTest, NewTcpRowIsAddThenEmptyNewUdpRowKeepsAdd) {
  Fill({listener}, {resolver});
  const RawUdpRow newUdp = Udp("0.0.0.0", 67, 20);

  Refresh({listener, established}, {resolver, newUdp});
  EXPECT_THAT(Rows(), UnorderedElementsAre(
                          "TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                          "TCP 10 10.0.0.1:80>10.0.0.2:50000 [已建立] mark=add",
                          "UDP 20 0.0.0.0:53>: [] mark=", "UDP 20 0.0.0.0:67>: [] mark=add"));
  EXPECT_EQ(window.netCount, "4");

  // Over several unchanged refreshes the TCP mark stays empty while the new UDP row's mark stays
  // "add".
  for (int round = 0; round < 3; ++round) {
    Refresh({listener, established}, {resolver, newUdp});
    EXPECT_THAT(Rows(), UnorderedElementsAre(
                            "TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                            "TCP 10 10.0.0.1:80>10.0.0.2:50000 [已建立] mark=",
                            "UDP 20 0.0.0.0:53>: [] mark=", "UDP 20 0.0.0.0:67>: [] mark=add"))
        << "round " << round;
  }
}

TEST_F(RefreshMergeTest, NewRowCopiesTheProcessFieldsOfItsEndpoint) {
  // The empty Fill makes both later endpoints new, so their rows are built from the identity
  // registered in between.
  Fill({});
  identity.AddProcess(30, "new.exe", "C:\\new.exe", "New app", "New Co");
  Refresh({Tcp(5, "10.0.0.1", 1234, "10.0.0.9", 443, 30)}, {Udp("0.0.0.0", 9, 30)});
  for (const ConnectionRow* r : Records()) {
    EXPECT_EQ(r->Process->ProcessName, "new.exe");
    EXPECT_EQ(r->Process->ProcessPath, "C:\\new.exe");
    EXPECT_EQ(r->Process->Description, "New app");
    EXPECT_EQ(r->Process->Company, "New Co");
    // Each new row, TCP and UDP alike, is marked "add".
    EXPECT_EQ(r->Mark, "add");
  }
}

// The key holds the PID and every address and port; any difference is another endpoint.
struct KeyChangeCase {
  const char* name;
  // A TCP row that differs from the filled one in exactly the field the case is named after.
  RawTcpRow changed;
};

void PrintTo(const KeyChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class TcpKeyChange : public ConnectionListTest,
                     public ::testing::WithParamInterface<KeyChangeCase> {};

TEST_P(TcpKeyChange, ReplacesTheRowWithANewOne) {
  Fill({Tcp(5, "10.0.0.1", 80, "10.0.0.2", 50000, 10)});
  Refresh({GetParam().changed});
  // The old row finds no endpoint to pair with and is deleted, leaving only the new one.
  ASSERT_EQ(view.RowCount(), 1u);
  const ConnectionRow& r = view.RowAt(0)->record;
  EXPECT_EQ(r.Mark, "add");
  // The replacement is still a TCP row.
  EXPECT_EQ(Summary(r).substr(0, 4), "TCP ");
}

INSTANTIATE_TEST_SUITE_P(
    Fields, TcpKeyChange,
    ::testing::Values(KeyChangeCase{"Pid", Tcp(5, "10.0.0.1", 80, "10.0.0.2", 50000, 11)},
                      KeyChangeCase{"LocalIp", Tcp(5, "10.0.0.9", 80, "10.0.0.2", 50000, 10)},
                      KeyChangeCase{"LocalPort", Tcp(5, "10.0.0.1", 81, "10.0.0.2", 50000, 10)},
                      KeyChangeCase{"RemoteIp", Tcp(5, "10.0.0.1", 80, "10.0.0.3", 50000, 10)},
                      KeyChangeCase{"RemotePort", Tcp(5, "10.0.0.1", 80, "10.0.0.2", 50001, 10)}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(RefreshMergeTest, UdpKeyIsPidAddressAndPort) {
  Fill({}, {resolver});
  // Each endpoint differs from the resolver in just one of PID, address and port, so none pairs
  // with it: the old row goes and all three are new.
  Refresh({}, {Udp("0.0.0.0", 53, 21), Udp("127.0.0.1", 53, 20), Udp("0.0.0.0", 54, 20)});
  EXPECT_THAT(Rows(), UnorderedElementsAre("UDP 21 0.0.0.0:53>: [] mark=add",
                                           "UDP 20 127.0.0.1:53>: [] mark=add",
                                           "UDP 20 0.0.0.0:54>: [] mark=add"));
}

TEST_F(RefreshMergeTest, TcpAndUdpRowsOfTheSameAddressAndPortAreApart) {
  // A TCP listener and the UDP resolver share PID 20, address and port 53.
  Fill({Tcp(2, "0.0.0.0", 53, "0.0.0.0", 0, 20)}, {resolver});
  // The TCP row is deleted although a UDP endpoint with the same ends remains.
  Refresh({}, {resolver});
  EXPECT_THAT(Rows(), ElementsAre("UDP 20 0.0.0.0:53>: [] mark="));
  // The returning TCP endpoint is new again, so its row is marked "add", and the UDP row goes.
  Refresh({Tcp(2, "0.0.0.0", 53, "0.0.0.0", 0, 20)}, {});
  EXPECT_THAT(Rows(), ElementsAre("TCP 20 0.0.0.0:53>0.0.0.0:0 [监听] mark=add"));
}

// Every row pairs with the first endpoint of its key, also one already paired, so a second
// endpoint with the same key is never paired and gets a row of its own at each refresh.
TEST_F(RefreshMergeTest, EndpointsSharingAKeyKeepOneRowEach) {
  // Two identical endpoints in each table give two rows each.
  Fill({listener, listener}, {resolver, resolver});
  ASSERT_EQ(view.RowCount(), 4u);

  // Repeated refreshes keep four rows, neither merging nor multiplying the duplicates.
  for (int round = 0; round < 3; ++round)
    Refresh({listener, listener}, {resolver, resolver});
  EXPECT_THAT(Rows(),
              UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                   "TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                   "UDP 20 0.0.0.0:53>: [] mark=", "UDP 20 0.0.0.0:53>: [] mark="));

  // One of the two sockets of each key closes: one row of each goes with it.
  Refresh({listener}, {resolver});
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 0.0.0.0:80>0.0.0.0:0 [监听] mark=",
                                           "UDP 20 0.0.0.0:53>: [] mark="));
  EXPECT_EQ(window.netCount, "2");
}

TEST_F(RefreshMergeTest, FirstEndpointOfTheKeyDecidesTheState) {
  Fill({established});
  RawTcpRow closing = established;
  closing.state = 8;
  Refresh({closing, established});
  // The row took the first endpoint's state; the second endpoint became a row of its own.
  EXPECT_THAT(Rows(), UnorderedElementsAre("TCP 10 10.0.0.1:80>10.0.0.2:50000 [等待关闭] mark=md",
                                           "TCP 10 10.0.0.1:80>10.0.0.2:50000 [已建立] mark=add"));
}

TEST_F(RefreshMergeTest, EmptySnapshotRemovesEveryRow) {
  Fill({listener, established}, {resolver});
  // Fill leaves one row selected; removing every row must clear that selection and the focus.
  ASSERT_EQ(SelectedRows().size(), 1u);

  Refresh({}, {});

  EXPECT_EQ(view.RowCount(), 0u);
  EXPECT_EQ(window.netCount, "0");
  EXPECT_EQ(window.appCount, "0");
  EXPECT_THAT(SelectedRows(), IsEmpty());
  EXPECT_EQ(view.SelectedCount(), 0u);
  EXPECT_EQ(view.FocusedRow(), nullptr);
}

TEST_F(RefreshMergeTest, SamePidAndKeyOfANewProcessKeepsTheOldIdentity) {
  Fill({established});
  // Process 10 is registered anew under another name, as a new process reusing the PID would be.
  identity.AddProcess(10, "other.exe", "C:\\other.exe", "Other", "Other Co");

  Refresh({established});

  ASSERT_EQ(view.RowCount(), 1u);
  const ConnectionRow& r = view.RowAt(0)->record;
  EXPECT_EQ(r.Process->ProcessName, "web.exe");
  EXPECT_EQ(r.Process->ProcessPath, "C:\\web.exe");
  EXPECT_EQ(r.Process->Description, "Web server");
  EXPECT_EQ(r.Process->Company, "Web Ltd");
  // Key and state are unchanged, so the row is kept as it was and carries no mark.
  EXPECT_EQ(r.Mark, "");
}

TEST_F(RefreshMergeTest, DescriptionIsNotRefreshedForAnExistingRow) {
  Fill({established}, {resolver});
  // Newer version text for both files; the kept rows must still show what they showed before.
  identity.versions["C:\\web.exe"] = {"Web server 2", "Web Ltd 2"};
  identity.versions["C:\\dns.exe"] = {"Resolver 2", "Net Co 2"};
  Refresh({established}, {resolver});
  EXPECT_EQ(view.RecordOf(RowOf(10, 80))->Process->Description, "Web server");
  EXPECT_EQ(view.RecordOf(RowOf(10, 80))->Process->Company, "Web Ltd");
  EXPECT_EQ(view.RecordOf(RowOf(20, 53))->Process->Description, "Resolver");
  EXPECT_EQ(view.RecordOf(RowOf(20, 53))->Process->Company, "Net Co");
}

TEST_F(RefreshMergeTest, RefreshSortsTheMergedRowsAgain) {
  identity.AddProcess(30, "aaa.exe", "C:\\aaa.exe");
  identity.AddProcess(40, "zzz.exe", "C:\\zzz.exe");
  Fill({listener}, {resolver});
  // The new rows' names sort around the kept ones, so the merged list has to be sorted again.
  Refresh(
      {listener, Tcp(2, "0.0.0.0", 9, "0.0.0.0", 0, 40), Tcp(2, "0.0.0.0", 8, "0.0.0.0", 0, 30)},
      {resolver});
  EXPECT_THAT(Names(), ElementsAre("aaa.exe", "dns.exe", "web.exe", "zzz.exe"));

  // The direction set on the view applies to the next refresh.
  view.SetDirection(SortDirection::Descending);
  Refresh(
      {listener, Tcp(2, "0.0.0.0", 9, "0.0.0.0", 0, 40), Tcp(2, "0.0.0.0", 8, "0.0.0.0", 0, 30)},
      {resolver});
  EXPECT_THAT(Names(), ElementsAre("zzz.exe", "web.exe", "dns.exe", "aaa.exe"));
}

TEST_F(RefreshMergeTest, RefreshGivesTheViewTheKeyboardFocusAndRepaintsItOnce) {
  Fill({listener});
  // Fill alone does not take the keyboard focus.
  EXPECT_FALSE(view.HasKeyboardFocus());
  const int repaintsAfterFill = view.RepaintCount();

  Refresh({listener});
  EXPECT_TRUE(view.HasKeyboardFocus());
  // Each refresh repaints exactly once, also when it empties the list.
  EXPECT_EQ(view.RepaintCount(), repaintsAfterFill + 1);

  Refresh({});
  EXPECT_TRUE(view.HasKeyboardFocus());
  EXPECT_EQ(view.RepaintCount(), repaintsAfterFill + 2);
}

// A new endpoint of a process already listed is looked up again in the refresh's own process
// snapshot; the rows kept keep what they show and need no lookup.
TEST_F(RefreshMergeTest, EachRefreshReadsANewSnapshot) {
  Fill({listener});
  // Clearing the log leaves only the refreshes' own lookups to count.
  identity.log.clear();
  Refresh({listener});
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "snapshot"), 1);
  // The kept listener needs no name lookup.
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "name 10"), 0);
  Refresh({listener, established});
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "snapshot"), 2);
  // Only the new established endpoint of process 10 is looked up, once, in the second refresh's
  // snapshot.
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "name 10"), 1);
}

}  // namespace
}  // namespace halvane
