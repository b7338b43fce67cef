/*
 * Tests the decoding of raw connection-table blocks into RawTcpRow, RawUdpRow and RawTables. The
 * tables cover IPv4 TCP rows with an offload field, IPv4 UDP rows, and IPv6 TCP and UDP rows with
 * scopes. Helpers build each block byte by byte: a little-endian 32-bit row count followed by
 * packed rows. Each block is copied into an ExactBlock so the decoder's span ends exactly where
 * the data does. The tests check field conversions, that only whole rows both present and claimed
 * by the count are read, and that IPv4-mapped IPv6 rows land in the IPv4 tables.
 */
#include "snapshot/table_decoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "snapshot/text_forms.h"

namespace halvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Least significant byte first: 0x12345678 becomes 78 56 34 12.
void AppendLe32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A copy on the heap of exactly the block's size, so a read past its end is caught by ASan.
class ExactBlock {
 public:
  explicit ExactBlock(const Bytes& bytes)
      : size_(bytes.size()), data_(std::make_unique<std::byte[]>(bytes.size())) {
    for (std::size_t i = 0; i < size_; ++i)
      data_[i] = static_cast<std::byte>(bytes[i]);
  }
  // The span borrows data_, so it is valid only while this ExactBlock lives.
  std::span<const std::byte> span() const { return {data_.get(), size_}; }

 private:
  std::size_t size_;
  std::unique_ptr<std::byte[]> data_;
};

std::vector<RawTcpRow> DecodeTcp(const Bytes& bytes) {
  // The temporary ExactBlock lives until the end of the full expression, so its span stays valid
  // for the whole decode.
  return DecodeTcpTable2(ExactBlock(bytes).span());
}

std::vector<RawUdpRow> DecodeUdp(const Bytes& bytes) {
  return DecodeUdpTableOwnerPid(ExactBlock(bytes).span());
}

// One MIB_TCPROW2 written field by field; ports are four raw bytes each.
struct TcpRowBytes {
  std::uint32_t state;
  Bytes localAddr;
  // Ports are raw byte vectors so cases can put any bytes, including junk, in the last two.
  Bytes localPort;
  Bytes remoteAddr;
  Bytes remotePort;
  std::uint32_t pid;
  // A nonzero filler that the decoder has to step over; no test reads it back.
  std::uint32_t offload = 0xDEADBEEF;
};

// Field order is state, local address, local port, remote address, remote port, pid, offload. With
// four-byte vectors that is 28 bytes per row.
void AppendTcpRow(Bytes& out, const TcpRowBytes& row) {
  AppendLe32(out, row.state);
  out.insert(out.end(), row.localAddr.begin(), row.localAddr.end());
  out.insert(out.end(), row.localPort.begin(), row.localPort.end());
  out.insert(out.end(), row.remoteAddr.begin(), row.remoteAddr.end());
  out.insert(out.end(), row.remotePort.begin(), row.remotePort.end());
  AppendLe32(out, row.pid);
  AppendLe32(out, row.offload);
}

// The count is written separately from rows.size(), so cases can make it claim more or fewer rows
// than follow.
Bytes TcpBlock(std::uint32_t count, const std::vector<TcpRowBytes>& rows) {
  Bytes out;
  AppendLe32(out, count);
  for (const TcpRowBytes& row : rows)
    AppendTcpRow(out, row);
  return out;
}

// A UDP row is address, port, then pid: 12 bytes when both vectors hold four bytes.
void AppendUdpRow(Bytes& out, const Bytes& addr, const Bytes& port, std::uint32_t pid) {
  out.insert(out.end(), addr.begin(), addr.end());
  out.insert(out.end(), port.begin(), port.end());
  AppendLe32(out, pid);
}

struct TcpRowCase {
  const char* name;
  TcpRowBytes bytes;
  std::int32_t state;
  const char* localIp;
  const char* localPort;
  const char* remoteIp;
  const char* remotePort;
  const char* pid;
};

// Makes gtest print the case name instead of dumping the struct's bytes.
void PrintTo(const TcpRowCase& c, std::ostream* os) {
  *os << c.name;
}

class TcpRowDecoding : public ::testing::TestWithParam<TcpRowCase> {};

TEST_P(TcpRowDecoding, GivesTheTextFormsOfEachField) {
  const TcpRowCase& c = GetParam();
  // Each case decodes a one-row block whose count matches.
  const std::vector<RawTcpRow> rows = DecodeTcp(TcpBlock(1, {c.bytes}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].state, c.state);
  EXPECT_EQ(Ipv4Text(rows[0].localAddr), c.localIp);
  EXPECT_EQ(PortText(rows[0].localPort), c.localPort);
  EXPECT_EQ(Ipv4Text(rows[0].remoteAddr), c.remoteIp);
  EXPECT_EQ(PortText(rows[0].remotePort), c.remotePort);
  EXPECT_EQ(PidText(rows[0].pid), c.pid);
}

// The port is the first two bytes in network order: 0x1F 0x90 gives 8080, 0x01 0x00 gives 256, and
// the last two bytes are ignored. The state is read as signed, so all bits set gives -1. The pid
// is read as unsigned, so 0x80000000 gives 2147483648.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, TcpRowDecoding,
    ::testing::Values(
        TcpRowCase{"ListenerOnLoopback",
                   {2, {0x7F, 0, 0, 1}, {0x00, 0x50, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1234},
                   2,
                   "127.0.0.1",
                   "80",
                   "0.0.0.0",
                   "0",
                   "1234"},
        TcpRowCase{"PortIgnoresItsLastTwoBytes",
                   {5,
                    {0x7F, 0, 0, 1},
                    {0x00, 0x50, 0xFF, 0xFF},
                    {10, 1, 2, 3},
                    {0x00, 0x50, 0x12, 0x34},
                    42},
                   5,
                   "127.0.0.1",
                   "80",
                   "10.1.2.3",
                   "80",
                   "42"},
        TcpRowCase{"PortsInNetworkOrderUpTo65535",
                   {5,
                    {192, 168, 0, 10},
                    {0x1F, 0x90, 0xAB, 0xCD},
                    {255, 255, 255, 255},
                    {0xFF, 0xFF, 0x00, 0x00},
                    7},
                   5,
                   "192.168.0.10",
                   "8080",
                   "255.255.255.255",
                   "65535",
                   "7"},
        TcpRowCase{
            "PortWithoutLeadingZeros",
            {1, {0, 0, 0, 0}, {0x00, 0x07, 0x00, 0x00}, {1, 0, 0, 0}, {0x01, 0x00, 0x00, 0x00}, 0},
            1,
            "0.0.0.0",
            "7",
            "1.0.0.0",
            "256",
            "0"},
        TcpRowCase{"PidAtTwoToTheThirtyFirstIsUnsigned",
                   {2, {0, 0, 0, 0}, {0, 0x16, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0x80000000u},
                   2,
                   "0.0.0.0",
                   "22",
                   "0.0.0.0",
                   "0",
                   "2147483648"},
        TcpRowCase{"PidWithAllBitsSetIsUnsigned",
                   {2, {0, 0, 0, 0}, {0, 0x16, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0xFFFFFFFFu},
                   2,
                   "0.0.0.0",
                   "22",
                   "0.0.0.0",
                   "0",
                   "4294967295"},
        TcpRowCase{"StateZeroKept",
                   {0, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
                   0,
                   "0.0.0.0",
                   "1",
                   "0.0.0.0",
                   "0",
                   "1"},
        TcpRowCase{"StateThirteenKept",
                   {13, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
                   13,
                   "0.0.0.0",
                   "1",
                   "0.0.0.0",
                   "0",
                   "1"},
        TcpRowCase{"StateWithAllBitsSetKeptAsMinusOne",
                   {0xFFFFFFFFu, {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 1},
                   -1,
                   "0.0.0.0",
                   "1",
                   "0.0.0.0",
                   "0",
                   "1"}),
    [](const auto& tc) { return std::string(tc.param.name); });

// A nonzero offload field in the first row must not shift later rows. Row 1's port bytes 0xC3 0x50
// give 50000, and row 2's 0x01 0xBB give 443.
TEST(TcpTableDecoding, KeepsTheRowOrderAndSkipsTheOffloadState) {
  const Bytes block =
      TcpBlock(3, {{2, {0, 0, 0, 0}, {0, 21, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, 11, 0xFFFFFFFF},
                   {5, {10, 0, 0, 1}, {0, 22, 0, 0}, {10, 0, 0, 2}, {0xC3, 0x50, 0, 0}, 22, 1},
                   {11, {10, 0, 0, 1}, {0, 23, 0, 0}, {10, 0, 0, 3}, {0x01, 0xBB, 0, 0}, 33, 2}});
  const std::vector<RawTcpRow> rows = DecodeTcp(block);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].state, 2);
  EXPECT_EQ(rows[0].localPort, 21);
  EXPECT_EQ(rows[0].pid, 11u);
  EXPECT_EQ(rows[1].state, 5);
  EXPECT_EQ(rows[1].remotePort, 50000);
  EXPECT_EQ(Ipv4Text(rows[1].remoteAddr), "10.0.0.2");
  EXPECT_EQ(rows[1].pid, 22u);
  EXPECT_EQ(rows[2].state, 11);
  EXPECT_EQ(rows[2].remotePort, 443);
  EXPECT_EQ(rows[2].pid, 33u);
}

struct BlockSizeCase {
  const char* name;
  Bytes block;
  std::size_t rows;
};

void PrintTo(const BlockSizeCase& c, std::ostream* os) {
  *os << c.name;
}

// Builds `rows` identical rows whose pids run 100, 101, and so on, then appends extraBytes of 0xAA
// after the last row.
Bytes WholeTcpRows(std::uint32_t count, int rows, std::size_t extraBytes) {
  std::vector<TcpRowBytes> list;
  for (int i = 0; i < rows; ++i)
    list.push_back({5,
                    {10, 0, 0, 1},
                    {0, 80, 0, 0},
                    {10, 0, 0, 2},
                    {0, 81, 0, 0},
                    static_cast<std::uint32_t>(100 + i)});
  Bytes out = TcpBlock(count, list);
  for (std::size_t i = 0; i < extraBytes; ++i)
    out.push_back(0xAA);
  return out;
}

class TcpBlockSize : public ::testing::TestWithParam<BlockSizeCase> {};

TEST_P(TcpBlockSize, YieldsOnlyTheWholeRowsPresentAndClaimed) {
  const BlockSizeCase& c = GetParam();
  const std::vector<RawTcpRow> rows = DecodeTcp(c.block);
  ASSERT_EQ(rows.size(), c.rows);
  // The pid check shows the rows read are the leading ones, in block order.
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].pid, 100 + i);
}

// The rows read are the lesser of the count and the whole rows present. Count 3 with 2 rows plus
// 27 bytes (one short of a 28-byte row) gives 2. Count 0xFFFFFFFF with one row gives 1. Count 1
// with 2 rows gives 1. A block under four bytes gives none.
INSTANTIATE_TEST_SUITE_P(
    Blocks, TcpBlockSize,
    ::testing::Values(BlockSizeCase{"Empty", {}, 0},
                      BlockSizeCase{"ShorterThanTheCount", {0x02, 0x00, 0x00}, 0},
                      BlockSizeCase{"CountOnlyZero", WholeTcpRows(0, 0, 0), 0},
                      BlockSizeCase{"CountOnlyClaimingRows", WholeTcpRows(5, 0, 0), 0},
                      BlockSizeCase{"CountZeroWithRowsBehind", WholeTcpRows(0, 2, 0), 0},
                      BlockSizeCase{"CountMatches", WholeTcpRows(2, 2, 0), 2},
                      BlockSizeCase{"CountClaimsMore", WholeTcpRows(3, 2, 0), 2},
                      BlockSizeCase{"CountClaimsMoreWithPartialRow", WholeTcpRows(3, 2, 27), 2},
                      BlockSizeCase{"CountClaimsAllBits", WholeTcpRows(0xFFFFFFFF, 1, 5), 1},
                      BlockSizeCase{"CountLessThanHeld", WholeTcpRows(1, 2, 0), 1}),
    [](const auto& tc) { return std::string(tc.param.name); });

// Same as WholeTcpRows but with 12-byte UDP rows on port 53.
Bytes WholeUdpRows(std::uint32_t count, int rows, std::size_t extraBytes) {
  Bytes out;
  AppendLe32(out, count);
  for (int i = 0; i < rows; ++i)
    AppendUdpRow(out, {0, 0, 0, 0}, {0, 53, 0, 0}, static_cast<std::uint32_t>(100 + i));
  for (std::size_t i = 0; i < extraBytes; ++i)
    out.push_back(0xAA);
  return out;
}

class UdpBlockSize : public ::testing::TestWithParam<BlockSizeCase> {};

TEST_P(UdpBlockSize, YieldsOnlyTheWholeRowsPresentAndClaimed) {
  const BlockSizeCase& c = GetParam();
  const std::vector<RawUdpRow> rows = DecodeUdp(c.block);
  ASSERT_EQ(rows.size(), c.rows);
  for (std::size_t i = 0; i < rows.size(); ++i)
    EXPECT_EQ(rows[i].pid, 100 + i);
}

// Here 11 extra bytes is one short of a 12-byte UDP row.
INSTANTIATE_TEST_SUITE_P(
    Blocks, UdpBlockSize,
    ::testing::Values(BlockSizeCase{"Empty", {}, 0},
                      BlockSizeCase{"ShorterThanTheCount", {0x01}, 0},
                      BlockSizeCase{"CountOnlyClaimingRows", WholeUdpRows(4, 0, 0), 0},
                      BlockSizeCase{"CountMatches", WholeUdpRows(3, 3, 0), 3},
                      BlockSizeCase{"CountClaimsMoreWithPartialRow", WholeUdpRows(3, 1, 11), 1},
                      BlockSizeCase{"CountLessThanHeld", WholeUdpRows(2, 3, 0), 2}),
    [](const auto& tc) { return std::string(tc.param.name); });

// The bytes after a port's first two are ignored (0xEE 0xEE, 0x00 0x01). 0x14 0xE9 gives 5353, and
// pid 0x80000000 prints unsigned.
TEST(UdpTableDecoding, ReadsAddressPortAndUnsignedPidOfEachRow) {
  Bytes block;
  AppendLe32(block, 3);
  AppendUdpRow(block, {0x7F, 0, 0, 1}, {0x00, 0x50, 0xEE, 0xEE}, 900);
  AppendUdpRow(block, {0, 0, 0, 0}, {0x00, 0x35, 0x00, 0x01}, 0x80000000u);
  AppendUdpRow(block, {224, 0, 0, 251}, {0x14, 0xE9, 0, 0}, 0);
  const std::vector<RawUdpRow> rows = DecodeUdp(block);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(Ipv4Text(rows[0].localAddr), "127.0.0.1");
  EXPECT_EQ(PortText(rows[0].localPort), "80");
  EXPECT_EQ(PidText(rows[0].pid), "900");
  EXPECT_EQ(Ipv4Text(rows[1].localAddr), "0.0.0.0");
  EXPECT_EQ(PortText(rows[1].localPort), "53");
  EXPECT_EQ(PidText(rows[1].pid), "2147483648");
  EXPECT_EQ(Ipv4Text(rows[2].localAddr), "224.0.0.251");
  EXPECT_EQ(PortText(rows[2].localPort), "5353");
  EXPECT_EQ(PidText(rows[2].pid), "0");
}

// One end of an IPv6 row: 16 address bytes, the scope, then a port field of four raw bytes.
void AppendEnd6(Bytes& out, const Bytes& addr, std::uint32_t scope, const Bytes& port) {
  // Each end takes 16 + 4 + 4 = 24 bytes.
  out.insert(out.end(), addr.begin(), addr.end());
  AppendLe32(out, scope);
  out.insert(out.end(), port.begin(), port.end());
}

const Bytes kLoopback6 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
const Bytes kAny6(16, 0);
const Bytes kLinkLocal = {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x01};
// An IPv4-mapped address whose last four bytes are 192.168.1.5.
const Bytes kMapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 192, 168, 1, 5};

// A row is local end, remote end, state, then pid: 24 + 24 + 4 + 4 = 56 bytes. The local port
// bytes 0x1F 0x90 give 8080 behind junk 0xAA bytes. The remote port 0x00 0x16 gives 22.
void AppendTcp6Row(Bytes& out, const Bytes& local, std::uint32_t localScope, const Bytes& remote,
                   std::uint32_t state, std::uint32_t pid) {
  AppendEnd6(out, local, localScope, {0x1F, 0x90, 0xAA, 0xAA});
  AppendEnd6(out, remote, 0, {0x00, 0x16, 0, 0});
  AppendLe32(out, state);
  AppendLe32(out, pid);
}

// Native IPv6 rows stay in tcp6 with their scope. The mapped row goes to tcp, keeping its port and
// pid, with its address taken from the last four bytes.
TEST(Ipv6TableDecoding, TcpRowsKeepTheirScopesAndMappedRowsBecomeIpv4Rows) {
  Bytes block;
  AppendLe32(block, 3);
  AppendTcp6Row(block, kLoopback6, 0, kLoopback6, 5, 700);
  AppendTcp6Row(block, kLinkLocal, 12, kAny6, 2, 0x80000001u);
  AppendTcp6Row(block, kMapped, 0, kMapped, 5, 42);
  RawTables tables;
  DecodeTcp6TableOwnerPid(ExactBlock(block).span(), tables);
  ASSERT_EQ(tables.tcp6.size(), 2u);
  EXPECT_EQ(tables.tcp6[0].local.addr[15], 1);
  EXPECT_EQ(tables.tcp6[0].local.port, 8080);
  EXPECT_EQ(tables.tcp6[0].remote.port, 22);
  EXPECT_EQ(tables.tcp6[0].state, 5);
  EXPECT_EQ(tables.tcp6[0].pid, 700u);
  EXPECT_EQ(tables.tcp6[1].local.scope, 12u);
  EXPECT_EQ(PidText(tables.tcp6[1].pid), "2147483649");
  ASSERT_EQ(tables.tcp.size(), 1u);
  EXPECT_EQ(Ipv4Text(tables.tcp[0].localAddr), "192.168.1.5");
  EXPECT_EQ(tables.tcp[0].localPort, 8080);
  EXPECT_EQ(tables.tcp[0].pid, 42u);
}

// A UDP6 row is one 24-byte end plus a 4-byte pid, 28 bytes in all. The count claims 5 rows, but
// only two whole rows follow.
TEST(Ipv6TableDecoding, UdpRowsAndBlocksShorterThanTheirCount) {
  Bytes block;
  AppendLe32(block, 5);  // claims more rows than it holds
  AppendEnd6(block, kAny6, 0, {0x14, 0xE9, 1, 2});
  AppendLe32(block, 9);
  // The mapped UDP row is read into udp, not udp6.
  AppendEnd6(block, kMapped, 0, {0x00, 0x35, 0, 0});
  AppendLe32(block, 10);
  block.insert(block.end(), 27, 0xEE);  // one byte short of a row
  RawTables tables;
  DecodeUdp6TableOwnerPid(ExactBlock(block).span(), tables);
  ASSERT_EQ(tables.udp6.size(), 1u);
  EXPECT_EQ(tables.udp6[0].local.port, 5353);
  EXPECT_EQ(tables.udp6[0].pid, 9u);
  ASSERT_EQ(tables.udp.size(), 1u);
  EXPECT_EQ(PortText(tables.udp[0].localPort), "53");

  RawTables none;
  // A two-byte block is shorter than its count field, and the span is empty; neither adds rows to
  // any table.
  DecodeTcp6TableOwnerPid(ExactBlock(Bytes{1, 0}).span(), none);
  DecodeUdp6TableOwnerPid({}, none);
  EXPECT_TRUE(none.tcp6.empty() && none.udp6.empty() && none.tcp.empty() && none.udp.empty());
}

}  // namespace
}  // namespace halvane
