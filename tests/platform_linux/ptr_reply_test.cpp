/*
 * Tests ReverseLookupName, which forms the in-addr.arpa or ip6.arpa question for an address. Also
 * tests ReadPtrReply, which turns raw reply bytes into a LookupAnswer: Name with a TTL, NoName, or
 * Failed. Each malformed reply is a well-formed one from DnsReply that is cut short or has one
 * byte changed.
 */
#include "platform/linux/ptr_reply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dns_message.h"

namespace halvane {
namespace {

using test_support::DnsBytes;
using test_support::DnsRecord;
using test_support::DnsReply;
using Kind = LookupAnswer::Kind;

// The reversed octets of 93.184.216.34.
constexpr const char* kQuestion = "34.216.184.93.in-addr.arpa";

TEST(ReverseLookupName, NamesTheAddressUnderTheArpaTrees) {
  LookupAddress v4;
  v4.bytes[0] = 93;
  v4.bytes[1] = 184;
  v4.bytes[2] = 216;
  v4.bytes[3] = 34;
  EXPECT_EQ(ReverseLookupName(v4), kQuestion);
  // IPv6 goes nibble by nibble from the last byte: 0x1f at byte 15 gives "f.1" first, and 20 01 0d
  // b8 at the front give "8.b.d.0.1.0.0.2" last.
  LookupAddress v6{.ipv6 = true, .bytes = {0x20, 0x01, 0x0d, 0xb8}};
  v6.bytes[15] = 0x1f;
  EXPECT_EQ(ReverseLookupName(v6),
            "f.1.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.0.8.b.d.0.1.0.0.2.ip6.arpa");
}

DnsBytes Good(std::vector<DnsRecord> records) {
  // Id 7 and response code 0.
  return DnsReply(7, kQuestion, 0, records);
}

DnsBytes Cut(DnsBytes bytes, std::size_t less) {
  bytes.resize(bytes.size() - less);
  return bytes;
}

DnsBytes WithByte(DnsBytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

// A reply whose PTR name is a pointer to itself: a loop.
DnsBytes PointerLoop() {
  DnsBytes bytes = Good({{.target = "x"}});
  // The name "x" takes three bytes: its length 1, the letter and the closing zero.
  bytes.resize(bytes.size() - 3);  // without the name "x"
  bytes[bytes.size() - 2] = 0;     // data length 2
  bytes[bytes.size() - 1] = 2;
  const std::size_t nameAt = bytes.size();
  // 0xc0 marks a compression pointer, and the next byte is its offset, here the pointer's own
  // position. The offset fits only while the reply stays under 256 bytes.
  bytes.push_back(0xc0);
  bytes.push_back(static_cast<std::uint8_t>(nameAt));
  return bytes;
}

struct ReplyCase {
  const char* what;
  DnsBytes reply;
  Kind kind;
  std::string name = {};
  std::uint32_t ttl = 0;
};

class PtrReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(PtrReplyTest, ReadsTheNameAndTtlOrSaysWhyNone) {
  const ReplyCase& c = GetParam();
  // The name and TTL are checked in every case, so a failed or empty answer must leave them empty
  // and zero.
  const LookupAnswer answer = ReadPtrReply(c.reply);
  EXPECT_EQ(answer.kind, c.kind) << c.what;
  EXPECT_EQ(answer.name, c.name) << c.what;
  EXPECT_EQ(answer.ttlSeconds, c.ttl) << c.what;
}

// In the patched cases, byte 2 holds the flags, whose top bit marks a reply, and byte 7 is the low
// byte of the answer count. For the name "a", size-4 is the low byte of the data length and size-3
// is the label length, where 0x41 has the extended-label top bits 01. Four labels of 63 bytes
// encode to 4 × 64 + 1 = 257 bytes.
INSTANTIATE_TEST_SUITE_P(
    Replies, PtrReplyTest,
    ::testing::Values(
        ReplyCase{"a name", Good({{.ttl = 3600, .target = "example.org"}}), Kind::Name,
                  "example.org", 3600},
        ReplyCase{"the first PTR after a CNAME",
                  Good({{.type = test_support::kDnsTypeCname, .target = "34.0-63.x.arpa"},
                        {.ttl = 60, .target = "a.example"},
                        {.ttl = 90, .target = "b.example"}}),
                  Kind::Name, "a.example", 60},
        ReplyCase{"a TTL with the top bit set counts as 0",
                  Good({{.ttl = 0x80000001u, .target = "a"}}), Kind::Name, "a", 0},
        ReplyCase{"NXDOMAIN", DnsReply(7, kQuestion, test_support::kRcodeNxDomain, {}),
                  Kind::NoName},
        ReplyCase{"no record", Good({}), Kind::NoName},
        ReplyCase{"no PTR record", Good({{.type = test_support::kDnsTypeCname, .target = "c"}}),
                  Kind::NoName},
        ReplyCase{"server failure", DnsReply(7, kQuestion, test_support::kRcodeServFail, {}),
                  Kind::Failed},
        ReplyCase{"a query, not a reply", WithByte(Good({{.target = "a"}}), 2, 0x01), Kind::Failed},
        ReplyCase{"empty", {}, Kind::Failed},
        ReplyCase{"header only", Cut(Good({}), Good({}).size() - 11), Kind::Failed},
        ReplyCase{"cut in the question", Cut(Good({}), 5), Kind::Failed},
        ReplyCase{"cut in the record", Cut(Good({{.target = "example.org"}}), 3), Kind::Failed},
        ReplyCase{"more records counted than sent",
                  WithByte(Good({{.type = test_support::kDnsTypeCname, .target = "c"}}), 7, 2),
                  Kind::Failed},
        ReplyCase{"a data length beyond the name",
                  WithByte(Good({{.target = "a"}}), Good({{.target = "a"}}).size() - 4, 9),
                  Kind::Failed},
        ReplyCase{"a pointer forward or to itself", PointerLoop(), Kind::Failed},
        ReplyCase{"an extended label type",
                  WithByte(Good({{.target = "a"}}), Good({{.target = "a"}}).size() - 3, 0x41),
                  Kind::Failed},
        ReplyCase{"a name longer than 255 bytes",
                  Good({{.target = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                                   std::string(63, 'c') + "." + std::string(63, 'd')}}),
                  Kind::Failed},
        ReplyCase{"controls in a label are handed on as they are",
                  Good({{.target = std::string("a\nb")}}), Kind::Name, "a\nb", 300}));

}  // namespace
}  // namespace halvane
