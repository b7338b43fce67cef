/*
 * Tests ConnectionSnapshot against a fake connection table source and a fake process identity,
 * both of which append every call they receive to one shared log. That log lets each test check
 * the order of table reads and identity lookups, not only the endpoints that come out. Each test
 * fills the fakes with rows and processes and calls ReadConnectionTables, or the split sequence
 * ReadTablesOnly, FillEndpoints and ReleaseTables. It then inspects tcpEndpoints and udpEndpoints.
 * The snapshot is built on the fixture's fakes, and the tests change those fakes between calls and
 * expect the next read to reflect the change.
 */
#include "snapshot/connection_snapshot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "fakes/fake_connection_tables.h"
#include "fakes/fake_process_identity.h"
#include "text/ui_text.h"

namespace halvane {
namespace {

using fakes::CallLog;
using fakes::FakeConnectionTables;
using fakes::FakeProcessIdentity;
using fakes::Tcp;
using fakes::Udp;
using fakes::UnreadableTcp;
using fakes::UnreadableUdp;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ReadConnectionTablesTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so identity exists before tables is handed
  // &identity.log, and snapshot is built last from both. Reordering the three fields would hand a
  // constructor an object that is not yet built.
  ReadConnectionTablesTest() : tables(&identity.log), snapshot(tables, identity) {}

  FakeProcessIdentity identity;
  // Because this fake is given identity.log, its table reads ("tcp table", "udp table") land in
  // the same log as the identity's lookups, giving one timeline to check.
  FakeConnectionTables tables;
  ConnectionSnapshot snapshot;
};

TEST_F(ReadConnectionTablesTest, TakesOneProcessSnapshotBeforeTheTablesAndLooksUpEachRowInOrder) {
  identity.AddProcess(10, "a.exe", "C:\\a.exe", "A", "A Inc");
  identity.AddProcess(20, "b.exe", "C:\\b.exe", "B", "B Inc");
  tables.tcp = {Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 10),
                Tcp(5, "10.0.0.1", 80, "10.0.0.2", 5000, 20)};
  // Process 30 is used only by a UDP row, so its lookup must come after those of 10 and 20, which
  // the TCP rows reach first.
  identity.AddProcess(30, "c.exe", "C:\\c.exe", "C", "C Inc");
  // PID 20 owns a TCP row and a UDP row, yet the expected log below names it only once.
  tables.udp = {Udp("0.0.0.0", 53, 30), Udp("0.0.0.0", 54, 20)};

  snapshot.ReadConnectionTables();

  // Both tables come in one read; the TCP rows are looked up first, then the UDP rows.
  EXPECT_THAT(identity.log, ElementsAre("snapshot", "tcp table", "udp table",       //
                                        "name 10", "path 10", "version C:\\a.exe",  //
                                        "name 20", "path 20", "version C:\\b.exe",  //
                                        "name 30", "path 30", "version C:\\c.exe",  //
                                        "close snapshot"));
  // This UDP row belongs to PID 20, which was looked up for a TCP row; the single lookup still
  // fills the UDP row's name and company.
  EXPECT_EQ(snapshot.udpEndpoints[1].Process->ProcessName, "b.exe");
  EXPECT_EQ(snapshot.udpEndpoints[1].Process->Company, "B Inc");
}

// The identity reads what its descriptions need beside each read of the tables, not after it.
TEST_F(ReadConnectionTablesTest, EachReadLetsTheIdentityReadAheadOnce) {
  // Both tables are empty here, so the count shows that each call lets the identity read ahead
  // once, whatever the table holds and whichever of the two calls is used.
  snapshot.ReadConnectionTables();
  snapshot.ReadTablesOnly();
  EXPECT_EQ(identity.readAheads, 2);
}

TEST_F(ReadConnectionTablesTest, FillsEveryTcpFieldFromItsRow) {
  // 0x80000001 is 2147483649, above the largest signed 32-bit value, so the PID must come through
  // as an unsigned number without turning negative.
  identity.AddProcess(0x80000001u, "svc.exe", "C:\\svc.exe", "Service", "Svc Corp");
  tables.tcp = {Tcp(5, "192.168.1.5", 50123, "93.184.216.34", 443, 0x80000001u)};

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), 1u);
  const Endpoint& r = snapshot.tcpEndpoints[0];
  EXPECT_EQ(r.StateCode, 5);
  EXPECT_EQ(r.LocalIP, "192.168.1.5");
  EXPECT_EQ(r.LocalPort, 50123u);
  EXPECT_EQ(r.RemoteIP, "93.184.216.34");
  EXPECT_EQ(r.RemotePort, 443u);
  EXPECT_EQ(r.Process->PID, 2147483649u);
  EXPECT_EQ(r.Process->ProcessName, "svc.exe");
  EXPECT_EQ(r.Process->ProcessPath, "C:\\svc.exe");
  EXPECT_EQ(r.Process->Description, "Service");
  EXPECT_EQ(r.Process->Company, "Svc Corp");
  // A freshly read endpoint has an empty Matched text until a caller marks it.
  EXPECT_EQ(r.Matched, "");
}

// The arrays' elements are reused from read to read: counts of one read never stay for the next.
TEST_F(ReadConnectionTablesTest, CarriesTheTrafficOfEachReadAndItsTime) {
  // Byte counts are set only on these two TCP rows; the UDP row below has none, so its Bytes must
  // stay nullopt.
  RawTcpRow counted = Tcp(5, "10.0.0.1", 80, "10.0.0.2", 5000, 0);
  counted.bytes = TcpByteCounts{10, 20};
  // The IPv6 TCP row lands after the IPv4 one, at index 1 of tcpEndpoints, since both families
  // share one array.
  RawTcp6Row counted6 = fakes::Tcp6(5, "::1", 80, "::1", 5000, 0);
  counted6.bytes = TcpByteCounts{30, 40};
  tables.tcp = {counted};
  tables.tcp6 = {counted6};
  tables.udp = {Udp("0.0.0.0", 53, 0)};
  tables.readTime = std::chrono::seconds(7);
  snapshot.ReadConnectionTables();
  ASSERT_EQ(snapshot.tcpEndpoints.size(), 2u);
  EXPECT_EQ(snapshot.tcpEndpoints[0].Bytes, (TcpByteCounts{10, 20}));
  EXPECT_EQ(snapshot.tcpEndpoints[1].Bytes, (TcpByteCounts{30, 40}));
  EXPECT_EQ(snapshot.udpEndpoints[0].Bytes, std::nullopt);
  EXPECT_EQ(snapshot.readTime, std::chrono::seconds(7));

  // SetCountTraffic is passed on to the table source, whose countTraffic flag is checked straight
  // after.
  snapshot.SetCountTraffic(false);
  EXPECT_FALSE(tables.countTraffic);
  // These rows carry no byte counts. The elements from the first read are reused, so stale counts
  // of {10, 20} and {30, 40} would show through unless every read overwrites Bytes.
  tables.tcp = {Tcp(5, "10.0.0.1", 80, "10.0.0.2", 5000, 0)};
  tables.tcp6 = {fakes::Tcp6(5, "::1", 80, "::1", 5000, 0)};
  // With the table's read time cleared, the snapshot's readTime must follow it to nullopt rather
  // than keep the 7 seconds from before.
  tables.readTime.reset();
  snapshot.ReadConnectionTables();
  EXPECT_EQ(snapshot.tcpEndpoints[0].Bytes, std::nullopt);
  EXPECT_EQ(snapshot.tcpEndpoints[1].Bytes, std::nullopt);
  EXPECT_EQ(snapshot.readTime, std::nullopt);
}

TEST_F(ReadConnectionTablesTest, KeepsStatesOutsideTheKnownRange) {
  // States 0, 13 and -1 are outside the usual TCP range; they are kept as given, neither dropped
  // nor clamped.
  tables.tcp = {Tcp(0, "0.0.0.0", 1, "0.0.0.0", 0, 1), Tcp(13, "0.0.0.0", 2, "0.0.0.0", 0, 1),
                Tcp(-1, "0.0.0.0", 3, "0.0.0.0", 0, 1)};
  snapshot.ReadConnectionTables();
  ASSERT_EQ(snapshot.tcpEndpoints.size(), 3u);
  EXPECT_EQ(snapshot.tcpEndpoints[0].StateCode, 0);
  EXPECT_EQ(snapshot.tcpEndpoints[1].StateCode, 13);
  EXPECT_EQ(snapshot.tcpEndpoints[2].StateCode, -1);
}

TEST_F(ReadConnectionTablesTest, UdpElementsHaveStateZeroAndNoRemoteEnd) {
  identity.AddProcess(30, "dns.exe", "C:\\dns.exe", "DNS", "Net Co");
  // PID 31 has no process registered; its row is still kept, with the PID and an empty name.
  tables.udp = {Udp("127.0.0.1", 53, 30), Udp("0.0.0.0", 5353, 31)};

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.udpEndpoints.size(), 2u);
  for (const Endpoint& r : snapshot.udpEndpoints) {
    EXPECT_EQ(r.StateCode, 0);
    EXPECT_EQ(r.RemoteIP, "");
    EXPECT_EQ(r.RemotePort, std::nullopt);
    EXPECT_EQ(r.Matched, "");
  }
  EXPECT_EQ(snapshot.udpEndpoints[0].LocalIP, "127.0.0.1");
  EXPECT_EQ(snapshot.udpEndpoints[0].LocalPort, 53u);
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->PID, 30u);
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->ProcessName, "dns.exe");
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->Description, "DNS");
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->Company, "Net Co");
  EXPECT_EQ(snapshot.udpEndpoints[1].Process->PID, 31u);
  EXPECT_EQ(snapshot.udpEndpoints[1].Process->ProcessName, "");
}

// Three rows of one process in a single read must cost one name, one path and one version lookup,
// and one process snapshot in all.
TEST_F(ReadConnectionTablesTest, SeveralRowsOfOneProcessShareOneLookupPerSnapshot) {
  identity.AddProcess(7, "web.exe", "C:\\web.exe", "Web", "Web Ltd");
  tables.tcp = {Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 7), Tcp(2, "0.0.0.0", 443, "0.0.0.0", 0, 7),
                Tcp(5, "10.0.0.1", 443, "10.0.0.9", 6000, 7)};

  snapshot.ReadConnectionTables();

  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "name 7"), 1);
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "path 7"), 1);
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "version C:\\web.exe"), 1);
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "snapshot"), 1);
  // Nothing is kept between snapshots: the next call looks the process up again.
  identity.AddProcess(7, "web2.exe", "C:\\web2.exe", "Web 2", "Web Ltd");
  snapshot.ReadConnectionTables();
  EXPECT_EQ(snapshot.tcpEndpoints[2].Process->ProcessPath, "C:\\web2.exe");
  // Changing back and reading a third time must restore every field on every row, including rows
  // whose elements held web2 values before.
  identity.AddProcess(7, "web.exe", "C:\\web.exe", "Web", "Web Ltd");
  snapshot.ReadConnectionTables();
  for (const Endpoint& r : snapshot.tcpEndpoints) {
    EXPECT_EQ(r.Process->ProcessName, "web.exe");
    EXPECT_EQ(r.Process->ProcessPath, "C:\\web.exe");
    EXPECT_EQ(r.Process->Description, "Web");
    EXPECT_EQ(r.Process->Company, "Web Ltd");
  }
}

TEST_F(ReadConnectionTablesTest, CompanyOfOneRowDoesNotLeakIntoTheNext) {
  identity.AddProcess(1, "a.exe", "C:\\a.exe", "A", "A Inc");
  // PID 2 has a name and a path but no version entry, so its description and company must come
  // back empty instead of keeping PID 1's values.
  identity.names[2] = "locked.exe";
  identity.paths[2] = "C:\\locked.exe";  // a file without version strings
  tables.tcp = {Tcp(2, "0.0.0.0", 1, "0.0.0.0", 0, 1), Tcp(2, "0.0.0.0", 2, "0.0.0.0", 0, 2)};
  // PID 3 is entirely unknown; its UDP row comes after a row of PID 1 in the same read, and must
  // not pick up PID 1's company.
  tables.udp = {Udp("0.0.0.0", 3, 3)};

  snapshot.ReadConnectionTables();

  EXPECT_EQ(snapshot.tcpEndpoints[1].Process->Company, "");
  EXPECT_EQ(snapshot.tcpEndpoints[1].Process->Description, "");
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->Company, "");
  EXPECT_THAT(identity.log, ::testing::Not(::testing::Contains("company not emptied")));
}

TEST_F(ReadConnectionTablesTest, ProcessThatCannotBeOpenedIsStillRecorded) {
  // PID 4 has a name but no path, like a system process without a program file.
  identity.names[4] = "System";  // listed, but without a readable program file
  tables.tcp = {Tcp(2, "0.0.0.0", 445, "0.0.0.0", 0, 4)};

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), 1u);
  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->ProcessName, "System");
  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->ProcessPath, "");
  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->Description, "");
  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->Company, "");
  // The version lookup still happens with an empty path; the log entry is "version " followed by
  // nothing.
  EXPECT_THAT(identity.log, ::testing::Contains("version "));
}

TEST_F(ReadConnectionTablesTest, ProcessStartedAfterTheSnapshotHasNoNameButTheRestIsLookedUp) {
  // PID 50 has a path and version data but no entry in names, so it is absent from the process
  // snapshot. The name stays empty while path, description and company are still filled.
  identity.paths[50] = "C:\\late.exe";
  identity.versions["C:\\late.exe"] = {"Late", "Late Co"};
  tables.tcp = {Tcp(5, "10.0.0.1", 1000, "10.0.0.2", 80, 50)};

  snapshot.ReadConnectionTables();

  const Endpoint& r = snapshot.tcpEndpoints[0];
  EXPECT_EQ(r.Process->ProcessName, "");
  EXPECT_EQ(r.Process->ProcessPath, "C:\\late.exe");
  EXPECT_EQ(r.Process->Description, "Late");
  EXPECT_EQ(r.Process->Company, "Late Co");
}

TEST_F(ReadConnectionTablesTest, WithoutAProcessSnapshotNamesAreEmptyAndTheRestFilled) {
  identity.AddProcess(9, "x.exe", "C:\\x.exe", "X", "X Co");
  // With no process snapshot available, no name can be found for any PID, but the path and version
  // lookups by PID still run.
  identity.snapshotAvailable = false;
  tables.tcp = {Tcp(5, "10.0.0.1", 1000, "10.0.0.2", 80, 9)};
  tables.udp = {Udp("0.0.0.0", 67, 9)};

  snapshot.ReadConnectionTables();

  for (const Endpoint* r : {&snapshot.tcpEndpoints.at(0), &snapshot.udpEndpoints.at(0)}) {
    EXPECT_EQ(r->Process->ProcessName, "");
    EXPECT_EQ(r->Process->ProcessPath, "C:\\x.exe");
    EXPECT_EQ(r->Process->Description, "X");
    EXPECT_EQ(r->Process->Company, "X Co");
    EXPECT_EQ(r->Process->PID, 9u);
  }
  EXPECT_EQ(snapshot.tcpEndpoints[0].LocalPort, 1000u);
  EXPECT_EQ(snapshot.udpEndpoints[0].LocalPort, 67u);
}

// A second read with fewer rows must shrink the TCP array to one element, empty the UDP array, and
// leave no value from the first read in the element that remains.
TEST_F(ReadConnectionTablesTest, EachCallReplacesBothArraysWholesale) {
  identity.AddProcess(1, "old.exe", "C:\\old.exe", "Old", "Old Co");
  tables.tcp = {Tcp(5, "10.0.0.1", 1, "10.0.0.2", 2, 1), Tcp(5, "10.0.0.1", 3, "10.0.0.2", 4, 1)};
  tables.udp = {Udp("0.0.0.0", 53, 1)};
  snapshot.ReadConnectionTables();
  snapshot.tcpEndpoints[0].Matched = "ok";
  snapshot.tcpEndpoints[1].Matched = "ok";
  snapshot.udpEndpoints[0].Matched = "ok";

  // Clearing names and paths means PID 2 resolves to nothing, so every text field of the reused
  // element must come out empty.
  identity.names.clear();
  identity.paths.clear();
  tables.tcp = {Tcp(2, "0.0.0.0", 8, "0.0.0.0", 0, 2)};
  tables.udp = {};
  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), 1u);
  const Endpoint& r = snapshot.tcpEndpoints[0];
  EXPECT_EQ(r.StateCode, 2);
  EXPECT_EQ(r.LocalPort, 8u);
  EXPECT_EQ(r.Process->PID, 2u);
  EXPECT_EQ(r.Process->ProcessName, "");
  EXPECT_EQ(r.Process->ProcessPath, "");
  EXPECT_EQ(r.Process->Description, "");
  EXPECT_EQ(r.Process->Company, "");
  EXPECT_EQ(r.Matched, "");
  EXPECT_THAT(snapshot.udpEndpoints, IsEmpty());
}

// Even when the refresh returns the very same rows, Matched is reset, so marks never survive a
// read.
TEST_F(ReadConnectionTablesTest, MatchedIsEmptyAgainAfterARefreshMarkedTheSameEndpoints) {
  identity.AddProcess(1, "a.exe", "C:\\a.exe");
  tables.tcp = {Tcp(5, "10.0.0.1", 1, "10.0.0.2", 2, 1)};
  tables.udp = {Udp("0.0.0.0", 53, 1)};
  snapshot.ReadConnectionTables();
  snapshot.tcpEndpoints[0].Matched = "ok";
  snapshot.udpEndpoints[0].Matched = "ok";

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), 1u);
  ASSERT_EQ(snapshot.udpEndpoints.size(), 1u);
  EXPECT_EQ(snapshot.tcpEndpoints[0].Matched, "");
  EXPECT_EQ(snapshot.udpEndpoints[0].Matched, "");
}

// Overwrites every field of each endpoint with values no following read produces. These are a long
// text that exceeds the next snapshot's texts, the largest 16-bit port, a PID near the 32-bit
// limit, state 77 and a Matched mark. A later read into reused elements then shows any field it
// fails to rewrite.
void Scribble(EndpointList& recs) {
  for (Endpoint& r : recs) {
    r.StateCode = 77;
    // Edit() gives a writable ProcessRec; the other tests only read the process record through the
    // -> operator.
    ProcessRec& process = r.Process.Edit();
    for (RecText* text : {&r.LocalIP, &r.RemoteIP, &process.ProcessName, &process.ProcessPath,
                          &process.Description, &process.Company}) {
      *text = "a text far longer than any field of the next snapshot holds";
    }
    r.LocalPort = r.RemotePort = 65535;
    process.PID = 4000000000u;
    r.Matched = "ok";
  }
}

// Compares two endpoint lists field by field. Each mismatch is tagged with its index i, and
// std::tie groups the fields so one failing line prints all of them together.
void ExpectSameEndpoints(const EndpointList& got, const EndpointList& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    const Endpoint& a = got[i];
    const Endpoint& b = want[i];
    EXPECT_EQ(a.StateCode, b.StateCode) << i;
    EXPECT_EQ(std::tie(a.LocalIP, a.LocalPort, a.RemoteIP, a.RemotePort, a.Process->PID),
              std::tie(b.LocalIP, b.LocalPort, b.RemoteIP, b.RemotePort, b.Process->PID))
        << i;
    EXPECT_EQ(std::tie(a.Process->ProcessName, a.Process->ProcessPath, a.Process->Description,
                       a.Process->Company, a.Matched),
              std::tie(b.Process->ProcessName, b.Process->ProcessPath, b.Process->Description,
                       b.Process->Company, b.Matched))
        << i;
  }
}

// The arrays reuse their elements from one snapshot to the next: whatever an element held
// before, the next snapshot leaves it as a first snapshot would, in every field.
TEST_F(ReadConnectionTablesTest, NextSnapshotWritesOverEveryFieldOfTheElementsItReuses) {
  // The first read fills three TCP and two UDP elements that Scribble then spoils. The second read
  // has two TCP and three UDP rows, so the TCP array shrinks while the UDP array reuses two
  // elements and adds one.
  identity.AddProcess(1, "a.exe", "C:\\a.exe", "A", "A Inc");
  tables.tcp = {Tcp(5, "10.0.0.1", 1, "10.0.0.2", 2, 1), Tcp(5, "10.0.0.1", 3, "10.0.0.2", 4, 1),
                Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 1)};
  tables.udp = {Udp("0.0.0.0", 53, 1), Udp("0.0.0.0", 54, 1)};
  snapshot.ReadConnectionTables();
  Scribble(snapshot.tcpEndpoints);
  Scribble(snapshot.udpEndpoints);

  identity.names[4] = "System";
  // The second TCP row has PID 0 and port 0, and PID 4 has a name but no path; these give empty
  // and zero fields that must replace the scribbled ones.
  tables.tcp = {Tcp(11, "127.0.0.1", 9, "127.0.0.1", 10, 4), Tcp(1, "0.0.0.0", 0, "0.0.0.0", 0, 0)};
  tables.udp = {Udp("127.0.0.1", 5353, 4), Udp("0.0.0.0", 68, 0), Udp("0.0.0.0", 69, 1)};
  snapshot.ReadConnectionTables();

  // A new table source and a new snapshot given the same rows and identity produce what a first
  // read yields, and serve as the expected result.
  FakeConnectionTables sameTables;
  sameTables.tcp = tables.tcp;
  sameTables.udp = tables.udp;
  ConnectionSnapshot fresh(sameTables, identity);
  fresh.ReadConnectionTables();
  ExpectSameEndpoints(snapshot.tcpEndpoints, fresh.tcpEndpoints);
  ExpectSameEndpoints(snapshot.udpEndpoints, fresh.udpEndpoints);
  // The third UDP element is new in this read; PID 1 still resolves to a.exe through the shared
  // identity.
  EXPECT_EQ(snapshot.udpEndpoints[2].Process->ProcessName, "a.exe");
  // UDP rows have no remote end, so the scribbled remote address must be emptied, not kept.
  EXPECT_EQ(snapshot.udpEndpoints[0].RemoteIP, "");
}

// Empty tables still open and close a process snapshot. The expected log shows two full snapshot
// and "close snapshot" pairs, one for each call.
TEST_F(ReadConnectionTablesTest, EmptyTablesGiveEmptyArraysAndEachCallTakesItsOwnSnapshot) {
  snapshot.ReadConnectionTables();
  EXPECT_THAT(snapshot.tcpEndpoints, IsEmpty());
  EXPECT_THAT(snapshot.udpEndpoints, IsEmpty());

  tables.udp = {Udp("0.0.0.0", 53, 1)};
  snapshot.ReadConnectionTables();
  EXPECT_THAT(snapshot.tcpEndpoints, IsEmpty());
  EXPECT_EQ(snapshot.udpEndpoints.size(), 1u);
  // The second call looks up PID 1 once for its single UDP row. PID 1 has no path registered,
  // hence the bare "version " entry.
  EXPECT_THAT(identity.log, ElementsAre("snapshot", "tcp table", "udp table", "close snapshot",
                                        "snapshot", "tcp table", "udp table", "name 1", "path 1",
                                        "version ", "close snapshot"));
}

// A socket whose process this account may not see: no PID, no identity, only the account in
// the description; each account is looked up once, and an unknown one is named by number.
TEST_F(ReadConnectionTablesTest, ARowWhoseProcessCannotBeSeenNamesTheAccountOnly) {
  // Only account 0 has a name, so account 4242 below must be shown by its number.
  identity.accounts = {{0, "root"}};
  tables.tcp = {UnreadableTcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 0),
                UnreadableTcp(5, "10.0.0.1", 22, "10.0.0.2", 5000, 0)};
  // Unreadable rows carry an account number where readable rows carry a PID; here two TCP rows
  // share account 0.
  tables.udp = {UnreadableUdp("0.0.0.0", 5353, 4242)};

  snapshot.ReadConnectionTables();

  for (const Endpoint& r :
       {snapshot.tcpEndpoints[0], snapshot.tcpEndpoints[1], snapshot.udpEndpoints[0]}) {
    EXPECT_EQ(r.Process->PID, std::nullopt);
    EXPECT_EQ(r.Process->ProcessName, "");
    EXPECT_EQ(r.Process->ProcessPath, "");
    EXPECT_EQ(r.Process->Company, "");
    EXPECT_EQ(r.Process->StartTime, 0u);
  }
  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->Description,
            "账户 root 的程序，需要管理员权限才能查看。");
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->Description,
            "账户 4242 的程序，需要管理员权限才能查看。");
  // No name, path or version lookups appear: unreadable rows are only resolved to accounts, and
  // account 0 is asked once for two rows.
  EXPECT_THAT(identity.log, ElementsAre("snapshot", "tcp table", "udp table", "account 0",
                                        "account 4242", "close snapshot"));
}

// A large table is filled on two threads once its owners are looked up: every row still gets
// its own fields and its owner's identity, and each owner is looked up once, in row order.
TEST_F(ReadConnectionTablesTest, ALargeTableGivesEveryRowItsOwnerAfterOneLookupEach) {
  identity.AddProcess(10, "a", "/bin/a", "A", "A Inc");
  identity.AddProcess(20, "b", "/bin/b", "B", "B Inc");
  identity.accounts = {{7, "seven"}};
  // With 50000 rows the fill runs on two threads. Rows cycle in fives: i % 5 of 0 or 1 belongs to
  // PID 20, 2 or 3 to PID 10, and 4 is unreadable under account 7. Row 0 belongs to PID 20, so PID
  // 20 is looked up first.
  constexpr std::size_t kRows = 50000;
  for (std::size_t i = 0; i < kRows; ++i) {
    // For i below 50000, i % 60000 + 1 runs from 1 to 50000, so each row has its own local port
    // and a row filled from the wrong source would show as a mismatch.
    const auto port = static_cast<std::uint16_t>(i % 60000 + 1);
    if (i % 5 == 4)
      tables.tcp.push_back(UnreadableTcp(5, "10.0.0.1", port, "10.0.0.2", 80, 7));
    else
      tables.tcp.push_back(Tcp(5, "10.0.0.1", port, "10.0.0.2", 80, i % 5 < 2 ? 20 : 10));
  }

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), kRows);
  for (std::size_t i = 0; i < kRows; ++i) {
    const Endpoint& rec = snapshot.tcpEndpoints[i];
    const char* description = i % 5 == 4 ? "账户 seven 的程序，需要管理员权限才能查看。"
                              : i % 5 < 2 ? "B"
                                          : "A";
    ASSERT_EQ(rec.LocalPort, i % 60000 + 1) << i;
    ASSERT_EQ(rec.Process->Description, description) << i;
    // Pid() is the empty PID that unreadable rows carry.
    ASSERT_EQ(rec.Process->PID, i % 5 == 4 ? Pid() : i % 5 < 2 ? 20u : 10u) << i;
  }
  // Although two threads fill the rows, lookups follow first appearance in row order: PID 20 at
  // row 0, PID 10 at row 2, account 7 at row 4.
  EXPECT_THAT(identity.log, ElementsAre("snapshot", "tcp table", "udp table",    //
                                        "name 20", "path 20", "version /bin/b",  //
                                        "name 10", "path 10", "version /bin/a",  //
                                        "account 7", "close snapshot"));
}

// The start time of each process goes with its rows, so a command can tell a later process
// under the same PID from the one the row shows.
TEST_F(ReadConnectionTablesTest, EveryRowOfAProcessCarriesItsStartTime) {
  identity.AddProcess(10, "a", "/bin/a");
  identity.AddProcess(20, "b", "/bin/b");
  // PID 30, used by the second TCP row, has no start time and no process, so that row shows 0.
  identity.startTimes = {{10, 123456}, {20, 7}};
  tables.tcp = {Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 10), Tcp(2, "0.0.0.0", 81, "0.0.0.0", 0, 30)};
  tables.udp = {Udp("0.0.0.0", 53, 10), Udp("0.0.0.0", 54, 20)};

  snapshot.ReadConnectionTables();

  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->StartTime, 123456u);
  EXPECT_EQ(snapshot.tcpEndpoints[1].Process->StartTime, 0u);  // a process not known
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->StartTime, 123456u);
  EXPECT_EQ(snapshot.udpEndpoints[1].Process->StartTime, 7u);
}

// PID 812's details name PID 1 as parent, and the parent's name comes from the process snapshot
// ("systemd"), not from the details.
TEST_F(ReadConnectionTablesTest, OwnerDetailsAreLookedUpOncePerProcessWithTheParentsName) {
  identity.AddProcess(1, "systemd", "/usr/lib/systemd/systemd");
  identity.AddProcess(812, "sshd", "/usr/sbin/sshd");
  ProcessDetails details;
  details.account = "root";
  details.commandLine = "sshd: /usr/sbin/sshd -D [listener]";
  details.parentPid = 1;
  details.parentKnown = true;
  details.service = "ssh.service";
  details.started = LocalTime{2026, 12, 13, 5, 0, 1};
  identity.details[812] = details;
  tables.tcp = {Tcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 812),
                Tcp(5, "10.0.0.1", 22, "10.0.0.2", 50000, 812)};
  // PID 77 has no process and no details, yet its row still gets an Owner block, with every field
  // empty.
  tables.udp = {Udp("0.0.0.0", 5353, 77)};

  snapshot.ReadConnectionTables();

  // The rows of one process share one block of details.
  ASSERT_TRUE(snapshot.tcpEndpoints[0].Process->Owner);
  // Equal Owner pointers show that both rows of PID 812 share one block of details, not a copy
  // each.
  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->Owner, snapshot.tcpEndpoints[1].Process->Owner);
  for (const Endpoint& rec : snapshot.tcpEndpoints) {
    EXPECT_EQ(rec.Process->Owner->User, "root");
    EXPECT_EQ(rec.Process->Owner->CommandLine, "sshd: /usr/sbin/sshd -D [listener]");
    EXPECT_EQ(rec.Process->Owner->ParentPID, 1u);
    EXPECT_EQ(rec.Process->Owner->ParentName, "systemd");
    // TimeText formats the LocalTime fields as year-month-day hour:minute:second, with two-digit
    // padding.
    EXPECT_EQ(TimeText(rec.Process->Owner->Started), "2026-12-13 05:00:01");
    EXPECT_EQ(rec.Process->Owner->Service, "ssh.service");
  }
  // A process without details, or whose parent is unknown, shows them empty.
  ASSERT_TRUE(snapshot.udpEndpoints[0].Process->Owner);
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->Owner->User, "");
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->Owner->ParentPID, std::nullopt);
  EXPECT_EQ(snapshot.udpEndpoints[0].Process->Owner->ParentName, "");
}

TEST_F(ReadConnectionTablesTest, PortsAreNamedFromTheServicesDatabaseByProtocol) {
  // Each line of the services text names a port for one protocol. Port 22 is listed for tcp only,
  // so the UDP row on port 22 gets no name.
  tables.services = "ssh 22/tcp\ndomain 53/udp\nhttps 443/tcp\n";
  // The first row's local port 50000 is unlisted while its remote port 443 is named, so each end
  // is named on its own.
  tables.tcp = {Tcp(5, "10.0.0.1", 50000, "10.0.0.2", 443, 9),
                Tcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 9)};
  tables.udp = {Udp("0.0.0.0", 53, 9), Udp("0.0.0.0", 22, 9)};
  // The IPv6 row joins tcpEndpoints after the IPv4 rows, at index 2, and is named by the same tcp
  // entries.
  tables.tcp6 = {fakes::Tcp6(5, "::1", 22, "::1", 40000, 9)};

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), 3u);
  EXPECT_EQ(snapshot.tcpEndpoints[0].LocalService, "");
  EXPECT_EQ(snapshot.tcpEndpoints[0].RemoteService, "https");
  EXPECT_EQ(snapshot.tcpEndpoints[1].LocalService, "ssh");
  EXPECT_EQ(snapshot.tcpEndpoints[2].LocalService, "ssh");
  EXPECT_EQ(snapshot.udpEndpoints[0].LocalService, "domain");
  EXPECT_EQ(snapshot.udpEndpoints[1].LocalService, "");  // 22 is named for TCP only
  EXPECT_EQ(snapshot.udpEndpoints[0].RemoteService, "");

  // The database changed: the next read names by the new one.
  tables.services = "";
  snapshot.ReadConnectionTables();
  EXPECT_EQ(snapshot.tcpEndpoints[1].LocalService, "");
}

TEST_F(ReadConnectionTablesTest, AnUnreadableOwnerShowsItsAccountAsTheUser) {
  // Account 1001 has a name and account 4242 does not, so the Owner's User is the name or else the
  // number as text.
  identity.accounts[1001] = "alice";
  tables.tcp = {UnreadableTcp(2, "0.0.0.0", 8080, "0.0.0.0", 0, 1001),
                UnreadableTcp(2, "0.0.0.0", 8081, "0.0.0.0", 0, 4242)};

  snapshot.ReadConnectionTables();

  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->Owner->User, "alice");
  EXPECT_EQ(snapshot.tcpEndpoints[1].Process->Owner->User, "4242");
  // Only the User field of an unreadable owner is filled; the command line stays empty.
  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->Owner->CommandLine, "");
}

}  // namespace
}  // namespace halvane

namespace halvane {
namespace {

// The keys of held tables are the texts the filled endpoints hold, position by position, for
// both families, zones and owners that could not be seen, with each family left out in turn;
// a fill that leaves positions out holds the others in their order.
TEST_F(ReadConnectionTablesTest, HeldKeysAreTheTextsOfTheEndpointsFilledFromThem) {
  // The rows cover an IPv4 and an IPv6 TCP row, an unreadable TCP row, an IPv6 address with zone 3
  // named eth0, and an unreadable UDP row. Every kind of held row is then compared with its
  // endpoint.
  identity.AddProcess(10, "a.exe", "C:\\a.exe", "A", "A Inc");
  tables.tcp = {Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 10),
                UnreadableTcp(5, "10.0.0.1", 22, "10.0.0.2", 5000, 0)};
  tables.tcp6 = {fakes::Tcp6(5, "fe80::1", 443, "2001:db8::2", 61000, 10)};
  tables.tcp6[0].local.scope = 3;
  tables.interfaceNames = {{3, "eth0"}};
  tables.udp = {Udp("0.0.0.0", 53, 10), UnreadableUdp("0.0.0.0", 67, 0)};
  tables.udp6 = {fakes::Udp6("::", 5353, 10)};
  // Each pass reads with a different set of IP families enabled: both, then each of the two on its
  // own.
  for (const IpFamilies families :
       {IpFamilies{true, true}, IpFamilies{true, false}, IpFamilies{false, true}}) {
    snapshot.SetFamilies(families);
    // ReadTablesOnly holds the rows without filling any endpoint; tcpEndpoints stays empty until
    // FillEndpoints.
    snapshot.ReadTablesOnly();
    ASSERT_TRUE(snapshot.HoldsTables());
    EXPECT_TRUE(snapshot.tcpEndpoints.empty());
    snapshot.FillEndpoints();
    for (const Transport transport : {Transport::Tcp, Transport::Udp}) {
      const EndpointList& recs =
          transport == Transport::Tcp ? snapshot.tcpEndpoints : snapshot.udpEndpoints;
      ASSERT_EQ(snapshot.HeldCount(transport), recs.size());
      for (std::size_t i = 0; i < recs.size(); ++i) {
        EndpointKey key;
        // HeldKeyAt writes the key of held position i into key; with nothing left out, position i
        // matches endpoint i.
        snapshot.HeldKeyAt(transport, i, key);
        const Endpoint& e = recs[i];
        EXPECT_EQ(std::tie(key.pid, key.localIp, key.localPort, key.remoteIp, key.remotePort),
                  std::tie(e.Process->PID, e.LocalIP, e.LocalPort, e.RemoteIP, e.RemotePort))
            << (transport == Transport::Tcp ? "TCP " : "UDP ") << i;
        EXPECT_EQ(key.state, e.StateCode);
        if (transport == Transport::Tcp) {
          // Traffic is held for TCP positions only, and each position's socket id must match its
          // endpoint's.
          EXPECT_EQ(snapshot.HeldTrafficAt(i).socketId, e.SocketId);
        }
      }
    }
  }
  snapshot.SetFamilies({true, true});
  snapshot.ReadTablesOnly();
  // A flag of 1 leaves a held position out. TCP holds three positions (two IPv4 rows, then one
  // IPv6), so {1, 0, 1} keeps only the unreadable row on port 22. UDP also holds three, but its
  // vector has two entries, so {0, 1} drops port 67, and position 2, past the vector's end, is
  // kept as port 5353.
  const std::vector<std::uint8_t> tcpLeftOut = {1, 0, 1}, udpLeftOut = {0, 1};
  snapshot.FillEndpoints(&tcpLeftOut, &udpLeftOut);
  ASSERT_EQ(snapshot.tcpEndpoints.size(), 1u);
  EXPECT_EQ(snapshot.tcpEndpoints[0].LocalPort, 22u);
  ASSERT_EQ(snapshot.udpEndpoints.size(), 2u);
  EXPECT_EQ(snapshot.udpEndpoints[0].LocalPort, 53u);
  EXPECT_EQ(snapshot.udpEndpoints[1].LocalPort, 5353u);
  // Releasing the held tables leaves HoldsTables false; another FillEndpoints then needs a fresh
  // ReadTablesOnly.
  snapshot.ReleaseTables();
  EXPECT_FALSE(snapshot.HoldsTables());
}

}  // namespace
}  // namespace halvane

namespace halvane {
namespace {

using fakes::KernelTcp;
using fakes::QueuedTcp;

// ---- sockets no process holds

struct HolderCase {
  // Test name used to name the instance and print the parameter.
  const char* name;
  RawTcpRow row;
  // Expected description in the default interface language.
  const char* description;
  HolderKind holder;
};

// Lets GoogleTest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const HolderCase& c, std::ostream* os) {
  *os << c.name;
}

// Uses the same fixture as the other tests, with one HolderCase per instance.
class SocketWithoutProcessTest : public ReadConnectionTablesTest,
                                 public ::testing::WithParamInterface<HolderCase> {};

// No PID, no program: the description says who holds the socket, in the State column's words.
TEST_P(SocketWithoutProcessTest, ShowsNoPidAndSaysWhoHoldsTheSocket) {
  // PID 40 is the listener the queued cases refer to; queued rows with owner 0 or 77 name no
  // program, since neither PID has a process registered.
  identity.AddProcess(40, "nginx", "/usr/sbin/nginx", "Web server", "");
  tables.tcp = {GetParam().row};

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), 1u);
  const ProcessRec& process = *snapshot.tcpEndpoints[0].Process;
  EXPECT_EQ(process.PID, std::nullopt);
  EXPECT_EQ(process.Holder, GetParam().holder);
  EXPECT_EQ(process.Description, GetParam().description);
  EXPECT_EQ(process.ProcessName, "");
  EXPECT_EQ(process.ProcessPath, "");
  EXPECT_EQ(process.Company, "");
  EXPECT_EQ(process.StartTime, 0u);
  EXPECT_FALSE(process.Owner);
  // The path, version and details of PID 0 are never looked up.
  for (const std::string& call : identity.log)
    EXPECT_FALSE(call.starts_with("path") || call.starts_with("version")) << call;
}

// The last argument names each instance after its name field, so a failure reads as
// Holders/SocketWithoutProcessTest.ShowsNoPidAndSaysWhoHoldsTheSocket/TimeWait.
INSTANTIATE_TEST_SUITE_P(
    Holders, SocketWithoutProcessTest,
    ::testing::Values(HolderCase{"TimeWait", KernelTcp(11, "10.0.0.1", 80, "10.0.0.2", 5000),
                                 "由内核持有（等待时间），没有进程", HolderKind::kKernel},
                      HolderCase{"SynReceived", KernelTcp(4, "10.0.0.1", 80, "10.0.0.2", 5001),
                                 "由内核持有（同步接收），没有进程", HolderKind::kKernel},
                      HolderCase{"OrphanedFinWait2", KernelTcp(7, "10.0.0.1", 80, "10.0.0.2", 5002),
                                 "由内核持有（等待完成2），没有进程", HolderKind::kKernel},
                      HolderCase{"OrphanedLastAck", KernelTcp(10, "10.0.0.1", 80, "10.0.0.2", 5003),
                                 "由内核持有（最后确认），没有进程", HolderKind::kKernel},
                      HolderCase{"OrphanedClosing", KernelTcp(9, "10.0.0.1", 80, "10.0.0.2", 5004),
                                 "由内核持有（正在关闭），没有进程", HolderKind::kKernel},
                      HolderCase{"QueuedForANamedListener",
                                 QueuedTcp("10.0.0.1", 8080, "10.0.0.2", 5005, 40),
                                 "等待端口 8080 上的监听程序 nginx 接受", HolderKind::kAcceptQueue},
                      HolderCase{"QueuedForAnUnknownListener",
                                 QueuedTcp("10.0.0.1", 8080, "10.0.0.2", 5006, 0),
                                 "等待端口 8080 上的监听程序接受", HolderKind::kAcceptQueue},
                      HolderCase{"QueuedForAListenerWithoutName",
                                 QueuedTcp("10.0.0.1", 8080, "10.0.0.2", 5007, 77),
                                 "等待端口 8080 上的监听程序接受", HolderKind::kAcceptQueue}),
    [](const auto& instance) { return std::string(instance.param.name); });

// The English texts follow the interface language.
TEST_F(ReadConnectionTablesTest, SocketsWithoutProcessAreDescribedInEnglishToo) {
  identity.AddProcess(40, "nginx", "/usr/sbin/nginx");
  tables.tcp = {KernelTcp(11, "10.0.0.1", 80, "10.0.0.2", 5000),
                QueuedTcp("10.0.0.1", 8080, "10.0.0.2", 5001, 40),
                QueuedTcp("10.0.0.1", 8081, "10.0.0.2", 5002, 0)};
  // The interface language is a global setting, so it is saved and restored to keep later tests on
  // their own language. Descriptions are built during the read, so switching only around the read
  // is enough.
  const UiLanguage before = CurrentUiLanguage();
  SetUiLanguage(UiLanguage::English);
  snapshot.ReadConnectionTables();
  SetUiLanguage(before);

  EXPECT_EQ(snapshot.tcpEndpoints[0].Process->Description,
            "Held by the kernel (Time wait), no process");
  EXPECT_EQ(snapshot.tcpEndpoints[1].Process->Description,
            "Waiting to be accepted by nginx, listening on port 8080");
  EXPECT_EQ(snapshot.tcpEndpoints[2].Process->Description,
            "Waiting to be accepted by the listener on port 8081");
}

// Rows with one description share one block, also when a large table is filled on two
// threads: a server's many time-wait sockets cost one block, not one each.
TEST_F(ReadConnectionTablesTest, SocketsWithoutProcessShareOneBlockPerDescription) {
  identity.AddProcess(40, "nginx", "/usr/sbin/nginx");
  // 30000 rows cycle through three descriptions: kernel time-wait, kernel SYN-received, and queued
  // for nginx. With so many rows the fill runs on two threads.
  constexpr std::size_t kRows = 30000;
  for (std::size_t i = 0; i < kRows; ++i) {
    const auto port = static_cast<std::uint16_t>(i % 60000 + 1);
    if (i % 3 == 0)
      tables.tcp.push_back(KernelTcp(11, "10.0.0.1", 80, "10.0.0.2", port));
    else if (i % 3 == 1)
      tables.tcp.push_back(KernelTcp(4, "10.0.0.1", 80, "10.0.0.2", port));
    else
      tables.tcp.push_back(QueuedTcp("10.0.0.1", 8080, "10.0.0.2", port, 40));
  }
  // An IPv6 time-wait row, marked as kernel-held through its holder field, must reuse the block of
  // IPv4 time-wait rows, so sharing spans families.
  tables.tcp6 = {fakes::Tcp6(11, "::1", 80, "::1", 40000, 0)};
  tables.tcp6[0].holder = SocketHolder::kKernel;

  snapshot.ReadConnectionTables();

  ASSERT_EQ(snapshot.tcpEndpoints.size(), kRows + 1);
  const EndpointList& recs = snapshot.tcpEndpoints;
  // Every row from index 3 on shares its block with the row at i % 3, the first of the same
  // description.
  for (std::size_t i = 3; i < kRows; ++i)
    ASSERT_TRUE(recs[i].Process.SharesWith(recs[i % 3].Process)) << i;
  EXPECT_TRUE(recs[kRows].Process.SharesWith(recs[0].Process));  // IPv6, time-wait too
  // Rows with different descriptions keep separate blocks.
  EXPECT_FALSE(recs[0].Process.SharesWith(recs[1].Process));
  EXPECT_FALSE(recs[0].Process.SharesWith(recs[2].Process));
  EXPECT_EQ(recs[2].Process->Description, "等待端口 8080 上的监听程序 nginx 接受");
  // The listener's name is looked up once.
  EXPECT_EQ(std::count(identity.log.begin(), identity.log.end(), "name 40"), 1);
}

// The rows cover a process, PID 0, an unreadable owner, a kernel-held socket and a queued socket
// for TCP, plus a process and an unreadable owner for UDP.
TEST_F(ReadConnectionTablesTest, EveryRowSaysWhichKindOfHolderItHas) {
  identity.AddProcess(10, "a", "/bin/a");
  tables.tcp = {Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 10), Tcp(2, "0.0.0.0", 81, "0.0.0.0", 0, 0),
                UnreadableTcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 0),
                KernelTcp(11, "10.0.0.1", 80, "10.0.0.2", 5000),
                QueuedTcp("10.0.0.1", 80, "10.0.0.2", 5001, 10)};
  tables.udp = {Udp("0.0.0.0", 53, 10), UnreadableUdp("0.0.0.0", 67, 0)};

  snapshot.ReadConnectionTables();

  std::vector<HolderKind> kinds;
  for (const Endpoint& rec : snapshot.tcpEndpoints)
    kinds.push_back(rec.Process->Holder);
  for (const Endpoint& rec : snapshot.udpEndpoints)
    kinds.push_back(rec.Process->Holder);
  // PID 0 with no holder named stays a process, as Windows reports its idle process.
  EXPECT_THAT(kinds,
              ElementsAre(HolderKind::kProcess, HolderKind::kProcess, HolderKind::kUnreadableOwner,
                          HolderKind::kKernel, HolderKind::kAcceptQueue, HolderKind::kProcess,
                          HolderKind::kUnreadableOwner));
  // The PID 0 row keeps PID 0 as a value, not nullopt, because it is counted as a process.
  EXPECT_EQ(snapshot.tcpEndpoints[1].Process->PID, 0u);
}

// A held key has no PID where its endpoint shows none, so a time-wait row pairs with its
// socket at the next refresh.
TEST_F(ReadConnectionTablesTest, HeldKeysOfSocketsWithoutProcessHaveNoPid) {
  // A kernel time-wait row, a queued row and an IPv6 kernel-held row: three TCP positions with no
  // process.
  tables.tcp = {KernelTcp(11, "10.0.0.1", 80, "10.0.0.2", 5000),
                QueuedTcp("10.0.0.1", 80, "10.0.0.2", 5001, 10)};
  tables.tcp6 = {fakes::Tcp6(11, "::1", 80, "::1", 40000, 0)};
  tables.tcp6[0].holder = SocketHolder::kKernel;

  snapshot.ReadTablesOnly();
  snapshot.FillEndpoints();

  ASSERT_EQ(snapshot.HeldCount(Transport::Tcp), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EndpointKey key;
    // Setting pid to 0 first shows that HeldKeyAt clears the PID to nullopt rather than leaving
    // what the key held before.
    key.pid = 0;
    snapshot.HeldKeyAt(Transport::Tcp, i, key);
    EXPECT_EQ(key.pid, std::nullopt) << i;
    EXPECT_EQ(key.pid, snapshot.tcpEndpoints[i].Process->PID) << i;
  }
}

}  // namespace
}  // namespace halvane
