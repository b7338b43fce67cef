/*
 * Checks how the connection list counts distinct programs and describes processes that have no
 * program file. The marker counter is tested on raw text first. The other tests load endpoints
 * through the shared fixture, either with one Fill or with an empty Fill followed by a Refresh,
 * and then read the program and connection counters the window shows. The expected counts encode
 * one rule: each row's name, prefixed by the marker, is added to a collected text unless that text
 * already contains it, and rows without a program path add nothing. Collection order therefore
 * matters: table order on Fill, display order for rows a refresh keeps, then new endpoints.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "connlist/connection_list_fixture.h"
#include "snapshot/unreadable_owner.h"

namespace halvane {
namespace {

using fakes::Tcp;
using fakes::Udp;

// Each case expects the non-overlapping occurrences of the three-character marker, scanned left to
// right: in "@$@$!!" the only complete marker starts at the third character, so the count is 1,
// and "@$" alone holds none.
TEST(CountProgramsTest, CountsEachMarkerOnceFromLeftToRight) {
  const struct {
    const char* text;
    int count;
  } cases[] = {{"", 0},
               {"@$!", 1},
               {"@$!a.exe", 1},
               {"@$!a.exe@$!b.exe", 2},
               {"@$!x@$!y.exe", 2},
               {"@$!@$!", 2},
               {"@$@$!!", 1},
               {"@$!$!", 1},
               {"@@$!!", 1},
               {"a.exe", 0},
               {"@$", 0}};
  // Streaming the text into the expectation names the failing input in the message.
  for (const auto& c : cases)
    EXPECT_EQ(CountPrograms(c.text), c.count) << c.text;
}

// One endpoint of a process; an empty path means no known program file.
struct TestEndpoint {
  std::uint32_t pid;
  const char* name;
  const char* path;
  // Selects the table the endpoint goes into; true puts it among the UDP rows.
  bool udp = false;
};

struct ProgramCountCase {
  const char* name;
  std::vector<TestEndpoint> endpoints;  // TCP ones before UDP ones, as the tables are read
  // Kept as text because it is compared with the window's counter string.
  const char* count;
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const ProgramCountCase& c, std::ostream* os) {
  *os << c.name;
}

class ProgramCount : public ConnectionListTest,
                     public ::testing::WithParamInterface<std::tuple<ProgramCountCase, bool>> {
 protected:
  // Registers each endpoint's process name, and its path only when one is given, then builds one
  // raw row per endpoint with a fresh local port from 1000 up, so no two endpoints share a key and
  // every endpoint becomes its own row.
  void ReadEndpoints(const std::vector<TestEndpoint>& endpoints, bool viaRefresh) {
    std::vector<RawTcpRow> tcp;
    std::vector<RawUdpRow> udp;
    std::uint16_t port = 1000;
    for (const TestEndpoint& e : endpoints) {
      identity.names[e.pid] = e.name;
      // An empty path leaves the PID without a path entry, which is how a pathless process is
      // modelled.
      if (*e.path)
        identity.paths[e.pid] = e.path;
      if (e.udp)
        udp.push_back(Udp("0.0.0.0", port++, e.pid));
      else
        tcp.push_back(Tcp(2, "0.0.0.0", port++, "0.0.0.0", 0, e.pid));
    }
    // Both ways of loading must give the same counts; after an empty Fill, every endpoint of the
    // Refresh is a new one.
    if (viaRefresh) {
      Fill({});
      Refresh(tcp, udp);
    } else {
      Fill(tcp, udp);
    }
  }
};

TEST_P(ProgramCount, CountsTheNamesCollectedInTableOrder) {
  const auto& [c, viaRefresh] = GetParam();
  ReadEndpoints(c.endpoints, viaRefresh);
  EXPECT_EQ(window.appCount, c.count);
  // Each endpoint has its own port, so the connection count equals the number of endpoints.
  EXPECT_EQ(window.netCount, std::to_string(c.endpoints.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramCount,
    ::testing::Combine(
        ::testing::Values(
            ProgramCountCase{"None", {}, "0"},
            ProgramCountCase{"TwoProcessesOfOneName",
                             {{1, "svchost.exe", "C:\\w\\svchost.exe"},
                              {2, "svchost.exe", "C:\\w\\svchost.exe"}},
                             "1"},
            ProgramCountCase{"TwoRowsOfOneProcess",
                             {{1, "a.exe", "C:\\a.exe"}, {1, "a.exe", "C:\\a.exe", true}},
                             "1"},
            ProgramCountCase{
                "LongerNameFirst", {{1, "abc.exe", "C:\\abc.exe"}, {2, "ab", "C:\\ab"}}, "1"},
            ProgramCountCase{
                "ShorterNameFirst", {{1, "ab", "C:\\ab"}, {2, "abc.exe", "C:\\abc.exe"}}, "2"},
            ProgramCountCase{
                "TcpBeforeUdp", {{1, "ab", "C:\\ab"}, {2, "abc.exe", "C:\\abc.exe", true}}, "2"},
            ProgramCountCase{
                "CaseSensitive", {{1, "A.exe", "C:\\A.exe"}, {2, "a.exe", "C:\\a.exe"}}, "2"},
            ProgramCountCase{
                "EmptyNameWithPathFirst", {{1, "", "C:\\x.exe"}, {2, "a.exe", "C:\\a.exe"}}, "2"},
            ProgramCountCase{"EmptyNameWithPathAfterAnother",
                             {{2, "a.exe", "C:\\a.exe"}, {1, "", "C:\\x.exe"}},
                             "1"},
            ProgramCountCase{"EmptyNameWithPathAlone", {{1, "", "C:\\x.exe"}}, "1"},
            ProgramCountCase{"NameHoldingTheMarker", {{1, "x@$!y.exe", "C:\\x.exe"}}, "2"},
            ProgramCountCase{"PathlessProcessesNeverCount",
                             {{0, "", ""}, {4, "System", ""}, {4, "System", "", true}},
                             "0"},
            ProgramCountCase{"PathlessRowDoesNotCollectItsName",
                             {{5, "ab", ""}, {6, "abc.exe", "C:\\abc.exe"}},
                             "1"}),
        ::testing::Bool()),
    [](const auto& tc) {
      // Appends the loading path, so each case yields two distinct names, e.g. NoneViaFill and
      // NoneViaRefresh.
      return std::string(std::get<0>(tc.param).name) +
             (std::get<1>(tc.param) ? "ViaRefresh" : "ViaFill");
    });

// A refresh collects the surviving rows in display order, then the new endpoints in table order.
TEST_F(ConnectionListTest, RefreshCollectsSurvivingRowsInDisplayOrder) {
  identity.AddProcess(1, "abc.exe", "C:\\abc.exe");
  identity.AddProcess(2, "ab", "C:\\ab");
  const std::vector<RawTcpRow> tcp = {Tcp(2, "0.0.0.0", 1, "0.0.0.0", 0, 1),
                                      Tcp(2, "0.0.0.0", 2, "0.0.0.0", 0, 2)};
  // Fill collects in table order: "@$!abc.exe" already holds "@$!ab", so ab adds nothing and the
  // count is 1.
  Fill(tcp);
  EXPECT_EQ(window.appCount, "1");

  Refresh(tcp);  // ascending by name: ab comes before abc.exe
  // Kept rows are collected in display order, ab first, and "@$!ab" does not contain "@$!abc.exe",
  // so both names count.
  EXPECT_EQ(window.appCount, "2");

  view.SetDirection(SortDirection::Descending);
  Refresh(tcp);  // abc.exe first again
  EXPECT_EQ(window.appCount, "1");
}

TEST_F(ConnectionListTest, RefreshCollectsSurvivingRowsBeforeNewEndpoints) {
  identity.AddProcess(1, "abc.exe", "C:\\abc.exe");
  identity.AddProcess(2, "ab", "C:\\ab");
  Fill({Tcp(2, "0.0.0.0", 1, "0.0.0.0", 0, 1)});
  // The new ab endpoint comes first in the table but after the surviving abc.exe row.
  Refresh({Tcp(2, "0.0.0.0", 2, "0.0.0.0", 0, 2), Tcp(2, "0.0.0.0", 1, "0.0.0.0", 0, 1)});
  // The surviving abc.exe row is collected first, so the new ab endpoint adds nothing and the
  // count stays 1.
  EXPECT_EQ(window.appCount, "1");
}

TEST_F(ConnectionListTest, VanishedRowsNoLongerCount) {
  identity.AddProcess(1, "a.exe", "C:\\a.exe");
  identity.AddProcess(2, "b.exe", "C:\\b.exe");
  Fill({Tcp(2, "0.0.0.0", 1, "0.0.0.0", 0, 1)}, {Udp("0.0.0.0", 2, 2)});
  EXPECT_EQ(window.appCount, "2");
  Refresh({}, {Udp("0.0.0.0", 2, 2)});
  // Only b.exe's UDP row remains, so only its name is counted.
  EXPECT_EQ(window.appCount, "1");
}

// Rows of PID 4 without a program file: only the exact name "System" gets the system's text;
// no other gets the idle process's (that is PID 0's alone).
struct PathlessCase {
  const char* processName;
  const char* description;
};

// Prints the name quoted, so names that differ only by case or a trailing space can be told apart
// in failure output.
void PrintTo(const PathlessCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(std::string(c.processName));
}

class PathlessDescription : public ConnectionListTest,
                            public ::testing::WithParamInterface<std::tuple<PathlessCase, bool>> {};

TEST_P(PathlessDescription, SystemOnlyByItsExactName) {
  const auto& [c, viaRefresh] = GetParam();
  // Only a name is set; PID 4 gets no path, so both rows stay pathless.
  identity.names[4] = c.processName;
  // A version entry under the empty path would surface as the description if a pathless row's
  // version were looked up; none of the expected descriptions equals it.
  identity.versions[""] = {"never used", "Company"};
  const std::vector<RawTcpRow> tcp = {Tcp(2, "0.0.0.0", 445, "0.0.0.0", 0, 4)};
  const std::vector<RawUdpRow> udp = {Udp("0.0.0.0", 137, 4)};
  if (viaRefresh) {
    Fill({});
    Refresh(tcp, udp);
  } else {
    Fill(tcp, udp);
  }
  // One TCP and one UDP row, both of PID 4.
  ASSERT_EQ(view.RowCount(), 2u);
  for (const ConnectionRow* r : Records()) {
    EXPECT_EQ(r->Process->ProcessName, c.processName);
    EXPECT_EQ(r->Process->ProcessPath, "");
    EXPECT_EQ(r->Process->Description, c.description);
  }
  // Pathless rows never count as programs, whatever their name.
  EXPECT_EQ(window.appCount, "0");
}

INSTANTIATE_TEST_SUITE_P(
    Names, PathlessDescription,
    ::testing::Combine(::testing::Values(PathlessCase{"System", kTestDescSystem},
                                         PathlessCase{"system", ""}, PathlessCase{"SYSTEM", ""},
                                         PathlessCase{"System ", ""}, PathlessCase{"", ""},
                                         PathlessCase{"Idle", ""}, PathlessCase{"svchost.exe", ""}),
                       ::testing::Bool()),
    [](const auto& tc) {
      // gtest test names accept only letters, digits and underscores, so other characters are
      // dropped; the appended index keeps apart names that filter to the same text, such as
      // "System" and "System ".
      std::string name;
      for (char ch : std::string(std::get<0>(tc.param).processName))
        if (std::isalnum(static_cast<unsigned char>(ch)))
          name += ch;
      return "Name" + name + std::to_string(tc.index);
    });

// A process whose file cannot be read (another account's, without elevation) is not described
// as the idle process: its row says whose program it is.
TEST_F(ConnectionListTest, AnUnreadableProcessSaysWhoseItIs) {
  // PID 1200 has a name and an account but no path, as when another account's program file cannot
  // be read.
  identity.names[1200] = "svchost.exe";
  identity.details[1200].account = "NETWORK SERVICE";
  Fill({Tcp(2, "0.0.0.0", 135, "0.0.0.0", 0, 1200)});
  EXPECT_EQ(view.RowAt(0)->record.Process->Description,
            UnreadableOwnerDescription("NETWORK SERVICE"));
}

TEST_F(ConnectionListTest, ProgramNamedSystemWithAFileKeepsItsOwnDescription) {
  // With a path, the name "System" gets no special description and the row counts as a program.
  identity.AddProcess(900, "System", "C:\\tools\\System", "A tool", "Tool Co");
  Fill({Tcp(2, "0.0.0.0", 1, "0.0.0.0", 0, 900)});
  EXPECT_EQ(view.RowAt(0)->record.Process->Description, "A tool");
  EXPECT_EQ(window.appCount, "1");
}

}  // namespace
}  // namespace halvane
