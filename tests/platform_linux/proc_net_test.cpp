/*
 * Tests ParseProcNetTable, which turns the text of a /proc/net tcp or udp table into SocketEntry
 * values, and ReadProcNetTable, which reads net/<name> below a given root. Hand-written lines
 * check byte order, IPv4-mapped and IPv6 addresses, the uid column, duplicates and many malformed
 * forms. Recorded files check real tables, and check that every truncation parses to a prefix of
 * the full result. The last tests read files under a fake proc root and the live /proc table for a
 * listener this process opens.
 */
#include "platform/linux/proc_net.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform_linux/loopback_listener.h"
#include "platform_linux/socket_test_support.h"

namespace halvane {
namespace {

using test_support::Entry;
using test_support::Entry6;

// TCP state numbers as the tables write them in hex: 10 appears as 0A, 6 as 06, 7 as 07 and 1 as
// 01.
constexpr int kEstablished = 1;
constexpr int kTimeWait = 6;
constexpr int kClose = 7;
constexpr int kListen = 10;

// Column titles only; parsed alone it must give no entries.
const std::string kTcpHeader =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
    "inode\n";
// Worked example for kListener: 0100007F read back to front by bytes gives 7F 00 00 01, that is
// 127.0.0.1. The port 0050 is hex read as written, giving 80, state 0A is 10, and the inode is
// 12345.
const std::string kListenerLine =
    "   0: 0100007F:0050 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 "
    "12345 1 0000000000000000 100 0 0 10 0\n";
const SocketEntry kListener = Entry(kListen, "127.0.0.1", 80, "0.0.0.0", 0, 12345);

// A line with the given address columns, state, inode and owning account.
std::string Line(const std::string& local, const std::string& remote, const std::string& state,
                 const std::string& inode, const std::string& uid = "1000") {
  // Columns in order: slot, local and remote address:port, state, tx:rx queues, timer,
  // retransmits, uid, timeout, inode, then trailing fields.
  return "   7: " + local + " " + remote + " " + state +
         " 00000000:00000000 00:00000000 00000000  " + uid + "        0 " + inode +
         " 1 0000000000000000 20 4 30 10 -1\n";
}

// The socket of a Line, whose account is 1000 unless given.
SocketEntry Ipv6LineEntry(int linuxState, const std::string& localIp, std::uint16_t localPort,
                          const std::string& remoteIp, std::uint16_t remotePort,
                          std::uint64_t inode, std::uint32_t uid = 1000) {
  // Line writes uid 1000 unless told otherwise, so the expected entry is given the same account
  // here.
  SocketEntry entry =
      test_support::Entry6(linuxState, localIp, localPort, remoteIp, remotePort, inode);
  entry.uid = uid;
  return entry;
}

SocketEntry LineEntry(int linuxState, const std::string& localIp, std::uint16_t localPort,
                      const std::string& remoteIp, std::uint16_t remotePort, std::uint64_t inode,
                      std::uint32_t uid = 1000) {
  // The IPv4 counterpart of Ipv6LineEntry, with the same default account of 1000.
  SocketEntry entry = Entry(linuxState, localIp, localPort, remoteIp, remotePort, inode);
  entry.uid = uid;
  return entry;
}

// A named text with the entries it must parse to, in order.
struct TextCase {
  std::string name;
  std::string text;
  std::vector<SocketEntry> entries;
};

// gtest calls this to print a parameter, so failures show the case name rather than the raw text.
void PrintTo(const TextCase& test, std::ostream* out) {
  *out << test.name;
}

std::vector<TextCase> TextCases() {
  return {
      {"LoopbackListenerByteOrder", kTcpHeader + kListenerLine, {kListener}},
      {"EstablishedRemoteByteOrder",
       Line("0F02000A:C350", "0201A8C0:1F90", "01", "777"),
       {LineEntry(kEstablished, "10.0.2.15", 50000, "192.168.1.2", 8080, 777)}},
      {"HeaderLineSkipped", kTcpHeader, {}},
      {"TimeWaitWithoutInodeKept",
       Line("0100007F:92F4", "0100007F:B6E5", "06", "0"),
       {LineEntry(kTimeWait, "127.0.0.1", 37620, "127.0.0.1", 46821, 0)}},
      {"MappedIpv6LineIsIpv4",
       Line("0000000000000000FFFF00000100007F:9C41", "0000000000000000FFFF00000100007F:9C54", "01",
            "17321"),
       {LineEntry(kEstablished, "127.0.0.1", 40001, "127.0.0.1", 40020, 17321)}},
      // The file does not say whether a socket on :: takes IPv4 too: it stands for IPv6 only.
      {"Ipv6AnyAddressIsAnIpv6Listener",
       Line("00000000000000000000000000000000:9C41", "00000000000000000000000000000000:0000", "0A",
            "17317"),
       {Ipv6LineEntry(kListen, "::", 40001, "::", 0, 17317)}},
      {"Ipv6LoopbackByteOrder",
       Line("00000000000000000000000001000000:9C46", "00000000000000000000000000000000:0000", "07",
            "17325"),
       {Ipv6LineEntry(kClose, "::1", 40006, "::", 0, 17325)}},
      {"Ipv6GlobalAddressByteOrder",
       Line("B80D0120000000000000000005000000:01BB", "B80D0120000000000000000001000000:C350", "01",
            "17400"),
       {Ipv6LineEntry(kEstablished, "2001:db8::5", 443, "2001:db8::1", 50000, 17400)}},
      {"MalformedLinesSkipped",
       "garbage\n"                                                                   // one word
           + Line("0100007F:0050", "00000000:0000", "0A", "1").substr(0, 40) + "\n"  // cut short
           + Line("0100007G:0050", "00000000:0000", "0A", "2")                       // not hex
           + Line("100007F:0050", "00000000:0000", "0A", "3")                        // seven digits
           + Line("0100007F:050", "00000000:0000", "0A", "4")                  // three-digit port
           + Line("0100007F0050", "00000000:0000", "0A", "5")                  // no colon
           + Line("0100007F:0050", "00000000:0000", "XY", "6")                 // state not hex
           + Line("0100007F:0050", "00000000:0000", "0A", "7x")                // inode not decimal
           + Line("0100007F:0050", "00000000:0000", "0A", "-8")                // negative inode
           + Line("0100007F:0050", "00000000:0000", "0A", "10", "10x")         // uid not decimal
           + Line("0100007F:0050", "00000000:0000", "0A", "11", "4294967296")  // uid too large
           + Line("0100007F:0050", "00000000000000000000000000000000:0000", "01", "9")  // mixed
           + "   0 0100007F:0050 00000000:0000 0A 0 0 0 0 0 10\n"  // no colon after sl
           + kListenerLine,
       {kListener}},
      {"SocketListedTwiceKeptOnce",
       kListenerLine + kListenerLine + Line("0100007F:92F4", "0100007F:B6E5", "06", "0") +
           Line("0100007F:92F4", "0100007F:B6E5", "06", "0"),
       {kListener, LineEntry(kTimeWait, "127.0.0.1", 37620, "127.0.0.1", 46821, 0),
        LineEntry(kTimeWait, "127.0.0.1", 37620, "127.0.0.1", 46821, 0)}},
      {"UidColumnIsTheOwningAccount",
       Line("0100007F:0016", "00000000:0000", "0A", "20", "0") +
           Line("0100007F:0017", "00000000:0000", "0A", "21", "4294967294"),
       {LineEntry(kListen, "127.0.0.1", 22, "0.0.0.0", 0, 20, 0),
        LineEntry(kListen, "127.0.0.1", 23, "0.0.0.0", 0, 21, 4294967294u)}},
      {"TabsAndNoFinalNewline",
       "\t0:\t0100007F:0035\t00000000:0000\t07\t0:0\t0:0\t0\t0\t0\t31\t2",
       {Entry(kClose, "127.0.0.1", 53, "0.0.0.0", 0, 31)}},
      {"EmptyText", "", {}},
  };
}

class ProcNetTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProcNetTextTest, GivesTheSocketEndpoints) {
  // Compares whole vectors, so the entry order and every field, uid included, must match.
  EXPECT_EQ(ParseProcNetTable(GetParam().text), GetParam().entries);
}

// Case names become test names, so they must stay letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, ProcNetTextTest, ::testing::ValuesIn(TextCases()),
                         [](const auto& instance) { return instance.param.name; });

// Files recorded beside the sock_diag dumps of the same sockets: the files lack the bound-only
// socket, and list the dual-stack sockets only as [::], so they give only their IPv6 endpoints.
struct RecordedCase {
  std::string file;
  // Entries expected from that file, in file order.
  std::vector<SocketEntry> entries;
};

void PrintTo(const RecordedCase& test, std::ostream* out) {
  *out << test.file;
}

std::vector<RecordedCase> RecordedCases() {
  return {
      {"tcp",
       {Entry(kListen, "0.0.0.0", 2024, "0.0.0.0", 0, 1286),
        Entry(kListen, "127.0.0.1", 40003, "0.0.0.0", 0, 17319),
        Entry(kTimeWait, "127.0.0.1", 37620, "127.0.0.1", 46821, 0),
        Entry(kTimeWait, "127.0.0.1", 40010, "127.0.0.1", 40001, 0),
        Entry(kEstablished, "127.0.0.1", 40020, "127.0.0.1", 40001, 17320),
        Entry(kTimeWait, "127.0.0.1", 40011, "127.0.0.1", 40003, 0),
        Entry(kEstablished, "127.0.0.1", 40021, "127.0.0.1", 40003, 17322),
        Entry(kEstablished, "127.0.0.1", 40003, "127.0.0.1", 40021, 17323)}},
      {"tcp6",
       {Entry6(kListen, "::", 40002, "::", 0, 17318), Entry6(kListen, "::", 40001, "::", 0, 17317),
        Entry(kEstablished, "127.0.0.1", 40001, "127.0.0.1", 40020, 17321)}},
      {"udp",
       {Entry(kClose, "127.0.0.1", 40007, "0.0.0.0", 0, 17326),
        Entry(kEstablished, "127.0.0.1", 40008, "127.0.0.1", 40007, 17327)}},
      {"udp6",
       {Entry6(kClose, "::", 40005, "::", 0, 17324), Entry6(kClose, "::1", 40006, "::", 0, 17325)}},
  };
}

class ProcNetRecordedTest : public ::testing::TestWithParam<RecordedCase> {};

TEST_P(ProcNetRecordedTest, GivesTheSocketEndpoints) {
  const std::string text =
      test_support::ReadTextFile(test_support::DataFile("proc_net_" + GetParam().file + ".txt"));
  // Stops here if the data file gave no text, instead of comparing an empty parse.
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(ParseProcNetTable(text), GetParam().entries);
}

TEST_P(ProcNetRecordedTest, EveryCutOfTheFileGivesAPrefixOfItsSockets) {
  const std::string text =
      test_support::ReadTextFile(test_support::DataFile("proc_net_" + GetParam().file + ".txt"));
  // The length runs from zero up to the full size, so the whole file is checked too.
  for (std::size_t length = 0; length <= text.size(); ++length) {
    const std::string cut = text.substr(0, length);
    const std::vector<SocketEntry> entries = ParseProcNetTable(cut);
    // A cut may drop sockets but never add one.
    ASSERT_LE(entries.size(), GetParam().entries.size()) << "cut at " << length;
    // A line cut inside its inode column gives a shorter inode; every other line is whole.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
      // Only the last entry may differ, for example inode 17320 cut to 173; every entry before it
      // must match in order.
      EXPECT_EQ(entries[i], GetParam().entries[i]) << "cut at " << length;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Recorded, ProcNetRecordedTest, ::testing::ValuesIn(RecordedCases()),
                         [](const auto& instance) { return instance.param.file; });

TEST(ReadProcNetTableTest, ReadsTheFileBelowTheRoot) {
  test_support::FakeProcRoot root;
  root.WriteFile("net/tcp", kTcpHeader + kListenerLine);
  // The table is read from <root>/net/tcp, so the fake root's file gives exactly kListener.
  EXPECT_EQ(ReadProcNetTable(root.path(), "tcp"), std::vector<SocketEntry>{kListener});
}

TEST(ReadProcNetTableTest, SocketOfThisProcessHasItsAccount) {
  // Opens a real loopback listener so the live /proc table holds a socket owned by this process.
  test_support::LoopbackListener listener;
  const std::uint16_t port = listener.port();
  // A zero port would mean there is no bound listener to look for.
  ASSERT_NE(port, 0);
  std::vector<std::uint32_t> uids;
  for (const SocketEntry& entry : ReadProcNetTable("/proc", "tcp")) {
    // Other programs may listen on the same port at another loopback address.
    if (entry.linuxState == kListen && entry.localPort == port &&
        entry.localAddr == Ipv4Bytes{127, 0, 0, 1}) {
      uids.push_back(entry.uid);
    }
  }
  // Closed only after the table has been read, so the socket is present while /proc is read.
  listener.Close();
  // Exactly one matching row, owned by this process's effective uid.
  EXPECT_EQ(uids, std::vector<std::uint32_t>{::geteuid()});
}

TEST(ReadProcNetTableTest, MissingFileGivesNoSockets) {
  test_support::FakeProcRoot root;
  // A root lacking net/udp6 and a root that does not exist both give an empty list rather than an
  // error.
  EXPECT_TRUE(ReadProcNetTable(root.path(), "udp6").empty());
  EXPECT_TRUE(ReadProcNetTable(root.path() + "/absent", "tcp").empty());
}

}  // namespace
}  // namespace halvane
