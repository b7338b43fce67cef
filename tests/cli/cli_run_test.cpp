/*
 * Runs RunCli on fake tables and owners and checks each output format: table, CSV, JSON rounds,
 * stream and events, with filters, --hide-local and --bom. The sleep callback stands between
 * rounds and changes the tables each time it is called, so later rounds see one TCP state change
 * and one more UDP socket. Output goes to out or a chosen stream; messages go to err.
 */
#include "cli/cli_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "fakes/fake_connection_tables.h"
#include "fakes/fake_process_identity.h"
#include "stream/json_value.h"
#include "stream/stream_reader.h"
#include "support/ui_language_scope.h"

namespace halvane {
namespace {

using fakes::Tcp;
using fakes::Udp;

class CliRunTest : public ::testing::Test {
 protected:
  CliRunTest() {
    identity.AddProcess(100, "nginx", "/usr/sbin/nginx", "HTTP server", "Nginx Inc");
    identity.AddProcess(200, "curl", "/usr/bin/curl");
    tables.tcp = {Tcp(2, "0.0.0.0", 80, "0.0.0.0", 0, 100),
                  Tcp(5, "127.0.0.1", 5000, "127.0.0.1", 80, 200)};
    tables.udp = {Udp("127.0.0.1", 53, 100)};
  }

  int Run(const std::vector<std::string>& args) { return RunTo(out, args); }

  // Each call parses the options, builds a snapshot over the current fake tables, and runs with a
  // fixed clock, so output depends only on the options and the table changes.
  int RunTo(std::ostream& to, const std::vector<std::string>& args) {
    const CliParseResult parsed = ParseCliOptions(args);
    EXPECT_TRUE(parsed.error.empty()) << parsed.error;
    ConnectionSnapshot snapshot(tables, identity);
    const CliHost host{"box-1", "Linux 6.1", "2.5", [] { return std::int64_t{1797152400}; }, {}};
    return RunCli(
        parsed.options, snapshot, to, err,
        [this](double seconds) {
          // Each sleep is recorded, sets curl's connection to state 8, and adds one more UDP
          // socket for curl, so the row count grows by one every round.
          sleeps.push_back(seconds);
          // Between rounds the curl connection moves on and a new UDP socket appears.
          tables.tcp[1].state = 8;
          tables.udp.push_back(Udp("0.0.0.0", 5353, 200));
        },
        host);
  }

  // Splits on '\n'; a last line without a newline still counts.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  fakes::FakeConnectionTables tables;
  fakes::FakeProcessIdentity identity;
  std::ostringstream out, err;
  std::vector<double> sleeps;
};

// Three rows sorted by program name, curl first, between the header and the summary sentence,
// which counts 2 programs and 3 connections; without --watch no sleep happens.
TEST_F(CliRunTest, TablePrintsRowsSortedByNameThenTheSentence) {
  EXPECT_EQ(Run({}), 0);
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1].rfind("curl", 0), 0u);
  EXPECT_EQ(lines[2].rfind("nginx", 0), 0u);
  EXPECT_EQ(lines[4], "当前有2个程序已连接或尝试连接网络，共建立3个连接。");
  EXPECT_TRUE(sleeps.empty());
}

// English changes the table's captions, state names and sentence, but the CSV header keeps its
// field names.
TEST_F(CliRunTest, TheTableFollowsTheLanguageAndTheMachineFormatsDoNot) {
  const UiLanguageScope english(UiLanguage::English);
  EXPECT_EQ(Run({}), 0);
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("Process", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("Remote Port"), std::string::npos) << lines[0];
  EXPECT_NE(out.str().find(" Listen "), std::string::npos) << out.str();
  EXPECT_EQ(lines[4], "Programs on the network: 2, connections: 3.");

  std::ostringstream csv;
  EXPECT_EQ(RunTo(csv, {"--csv"}), 0);
  EXPECT_EQ(Lines(csv.str())[0].rfind("Protocol,State,LocalIP,", 0), 0u) << Lines(csv.str())[0];
}

// --bom puts the byte-order mark once before everything, whatever the format and the rounds;
// without it the output starts with its first field.
TEST_F(CliRunTest, TheByteOrderMarkComesOnceAndOnlyWhenAsked) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Case {
    std::vector<std::string> args;
    bool markFirst;
  };
  const Case cases[] = {
      {{"--csv"}, false},
      {{"--csv", "--bom"}, true},
      {{"--json", "--bom", "--watch", "1", "--rounds", "2"}, true},
      {{"--bom"}, true},
      {{}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.size());
    // out is cleared between cases, so each check sees one run only.
    out.str("");
    Run(c.args);
    EXPECT_EQ(out.str().rfind(bom, 0) == 0, c.markFirst);
    // Searching from byte 1 makes sure the mark is not repeated later, as in a second JSON round.
    EXPECT_EQ(out.str().find(bom, 1), std::string::npos);
  }
}

// curl's loopback TCP row is dropped, but curl still counts as a program; in CSV the summary goes
// to standard error, leaving standard output for the rows.
TEST_F(CliRunTest, HideLocalDropsLoopbackConnectionsButCountsTheirProgram) {
  Run({"--hide-local", "--csv"});
  const auto lines = Lines(out.str());
  EXPECT_EQ(lines.size(), 3u);  // header, nginx TCP, nginx UDP
  EXPECT_EQ(err.str(), "当前有2个程序已连接或尝试连接网络，共建立2个连接。\n");
}

// Two rounds after round 0 give two sleeps; each round's rows come before a line with its number.
// Round 1 shows curl's row with state 等待关闭 and mark "md", and the new UDP row on port 5353 with
// mark "add".
TEST_F(CliRunTest, WatchInJsonShowsTheMarksOfEachRound) {
  Run({"--json", "--watch", "0.5", "--rounds", "2"});
  EXPECT_EQ(sleeps, (std::vector<double>{0.5, 0.5}));
  const auto lines = Lines(out.str());
  // Round 0: three rows; round 1: four (one new UDP); round 2: five.
  ASSERT_EQ(lines.size(), 3u + 1 + 4 + 1 + 5 + 1);
  EXPECT_EQ(lines[3], "{\"round\": 0}");
  EXPECT_EQ(lines[8], "{\"round\": 1}");
  EXPECT_EQ(lines.back(), "{\"round\": 2}");
  const std::string round1 = lines[4] + lines[5] + lines[6] + lines[7];
  EXPECT_NE(round1.find("\"State\": \"等待关闭\", \"LocalIP\": \"127.0.0.1\""), std::string::npos);
  EXPECT_NE(round1.find("\"Mark\": \"md\""), std::string::npos);
  EXPECT_NE(round1.find("\"LocalPort\": \"5353\""), std::string::npos);
  EXPECT_NE(round1.find("\"Mark\": \"add\""), std::string::npos);
}

// The header, three rows and summary, a blank line, then the header, four rows and summary; the
// new UDP socket brings the count to 4.
TEST_F(CliRunTest, WatchInTableSeparatesRoundsWithABlankLine) {
  Run({"--watch", "1", "--rounds", "1"});
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 5u + 1 + 6);
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines.back(), "当前有2个程序已连接或尝试连接网络，共建立4个连接。");
}

// "nginx -proto:udp" leaves nginx's TCP row alone, while the summary still counts all 3
// connections.
TEST_F(CliRunTest, FilterPrintsOnlyMatchingRowsAndCountsTheWholeList) {
  Run({"--filter", "nginx -proto:udp"});
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("nginx", 0), 0u);
  EXPECT_NE(lines[1].find("TCP"), std::string::npos);
  EXPECT_EQ(lines[2], "当前有2个程序已连接或尝试连接网络，共建立3个连接。");
}

// "http server" matches "HTTP server", so the word search ignores case.
TEST_F(CliRunTest, FilterWordsSearchTheTableColumnsInEveryFormat) {
  Run({"--csv", "--filter", "\"http server\""});  // the description, a column of the table
  EXPECT_EQ(Lines(out.str()).size(), 3u);         // header, nginx TCP, nginx UDP
}

TEST_F(CliRunTest, FilterAppliesToEveryRoundOfWatch) {
  // Round 0 prints only the header, since curl is still 已建立; after the sleep curl's row is 等待关闭
  // and matches.
  Run({"--csv", "--filter", "state:close_wait", "--watch", "1", "--rounds", "1"});
  const auto lines = Lines(out.str());
  // Round 0: the header alone (curl is still established); round 1: header and curl.
  ASSERT_EQ(lines.size(), 1u + 1 + 2);
  EXPECT_EQ(lines[1], "");
  EXPECT_NE(lines[3].find("curl"), std::string::npos);
}

// With --stream and two rounds the output is a header, a snapshot and two deltas; StreamReader
// rebuilds it to 3 refreshes and 5 rows. The second UDP socket for curl's key has Occurrence 1, so
// occurrences count from 0.
TEST_F(CliRunTest, StreamRebuildsEveryRoundOfTheList) {
  EXPECT_EQ(Run({"--stream", "--interval", "3", "--rounds", "2"}), 0);
  const auto lines = Lines(out.str());
  ASSERT_EQ(lines.size(), 4u);  // header, snapshot, two deltas
  EXPECT_EQ(sleeps, (std::vector<double>{3, 3}));
  // The second round: curl's row loses its "md" mark, and one more socket of the UDP key
  // comes as its second occurrence.
  EXPECT_EQ(lines[3].rfind(R"({"type":"delta","refresh":2,"changed":[{"Protocol":"TCP")", 0), 0u);
  EXPECT_NE(lines[3].find(R"("added":[{"Protocol":"UDP")"), std::string::npos);
  EXPECT_NE(lines[3].find(R"("Occurrence":1}]})"), std::string::npos);
  StreamReader reader;
  reader.Feed(out.str());
  EXPECT_TRUE(reader.Errors().empty()) << reader.Errors().front();
  ASSERT_TRUE(reader.Header());
  EXPECT_EQ(reader.Header()->host, "box-1");
  EXPECT_EQ(reader.Header()->system, "Linux 6.1");
  EXPECT_EQ(reader.Header()->intervalSeconds, 3);
  EXPECT_EQ(reader.CompleteRefreshes(), 3u);
  EXPECT_EQ(reader.Rows().size(), 5u);  // a new UDP socket joined the three at each round
  EXPECT_TRUE(err.str().empty());
}

// A stream buffer whose reader goes away after `capacity` bytes, as a closed pipe does.
class ClosingBuffer : public std::streambuf {
 public:
  explicit ClosingBuffer(std::size_t capacity) : capacity_(capacity) {}
  std::size_t written = 0;

 protected:
  int_type overflow(int_type c) override {
    if (written == capacity_)
      return traits_type::eof();
    ++written;
    return c;
  }

 private:
  std::size_t capacity_;
};

TEST_F(CliRunTest, StreamStopsSuccessfullyWhenItsOutputCloses) {
  ClosingBuffer buffer(10);
  std::ostream closing(&buffer);
  // The stream never ends on its own, so it must stop at the first failed write and still return
  // 0, after at most one sleep.
  EXPECT_EQ(RunTo(closing, {"--stream", "--interval", "1"}), 0);  // no --rounds: endless
  EXPECT_LE(sleeps.size(), 1u);
}

// Each line is a JSON object with hostIdentifier, action and columns. The first fill gives three
// "added"; curl's state change comes as "removed" with the old state and "added" with the new,
// then the new UDP socket is added with an empty State.
TEST_F(CliRunTest, EventsGiveTheFirstFillAsAddedThenAStateChangeAsRemovedAndAdded) {
  EXPECT_EQ(Run({"--watch", "10", "--events", "--rounds", "1"}), 0);
  std::vector<std::string> actions, states;
  for (const std::string& line : Lines(out.str())) {
    const JsonParse parse = ParseJson(line);
    ASSERT_TRUE(parse.value) << line;
    EXPECT_EQ(parse.value->Find("hostIdentifier")->text, "box-1");
    actions.push_back(parse.value->Find("action")->text);
    states.push_back(parse.value->Find("columns")->Find("State")->text);
  }
  // Three rows added; then curl's connection leaves ESTABLISHED for CLOSE_WAIT, and the new
  // UDP socket is added.
  ASSERT_EQ(actions.size(), 6u);
  EXPECT_EQ(actions,
            (std::vector<std::string>{"added", "added", "added", "removed", "added", "added"}));
  EXPECT_EQ(states[3], "已建立");
  EXPECT_NE(states[4], states[3]);
  EXPECT_EQ(states[5], "");
}

}  // namespace
}  // namespace halvane
