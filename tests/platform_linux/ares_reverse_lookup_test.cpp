// The c-ares lookup against a name server of the test's own on 127.0.0.1: no question leaves
// the machine.
#include "platform/linux/ares_reverse_lookup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dns_responder.h"
#include "platform/linux/ptr_reply.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;
using testing_linux::DnsBehaviour;
using testing_linux::DnsResponder;
using Kind = LookupAnswer::Kind;

// Sets only the first four bytes of the address and leaves the rest of LookupAddress at its
// defaults.
LookupAddress V4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
  LookupAddress address;
  address.bytes[0] = a;
  address.bytes[1] = b;
  address.bytes[2] = c;
  address.bytes[3] = d;
  return address;
}

// What one lookup came to, once it came.
class AnswerWaiter {
 public:
  // The callback captures this, so the waiter must outlive the lookup's answer. A second answer on
  // the same waiter would make set_value throw std::future_error.
  IReverseLookup::Done Done() {
    return [this](LookupAnswer answer) { promise_.set_value(std::move(answer)); };
  }
  // Gives nullopt when nothing came within `longest`. Call it once, since get leaves the future
  // without a value.
  std::optional<LookupAnswer> Wait(std::chrono::milliseconds longest = 5000ms) {
    if (future_.wait_for(longest) != std::future_status::ready)
      return std::nullopt;
    return future_.get();
  }

 private:
  std::promise<LookupAnswer> promise_;
  // Declared after promise_ so that promise_ already exists when this initializer runs; swapping
  // the two fields would read an unconstructed promise.
  std::future<LookupAnswer> future_ = promise_.get_future();
};

class AresReverseLookupTest : public ::testing::Test {
 protected:
  // Points the lookup at the test's responder only, with a single try. A silent server therefore
  // fails after one timeout of timeoutMs, which is 300 ms unless given.
  std::unique_ptr<IReverseLookup> Lookup(bool hostsFile = false, int timeoutMs = 300) {
    return MakeAresReverseLookup({.servers = responder.Servers(),
                                  .timeoutMs = timeoutMs,
                                  .tries = 1,
                                  .hostsFile = hostsFile});
  }
  // Blocks for at most the waiter's 5 s default; nullopt means the callback never ran.
  std::optional<LookupAnswer> LookUp(IReverseLookup& lookup, const LookupAddress& address) {
    AnswerWaiter waiter;
    lookup.Start(address, waiter.Done());
    return waiter.Wait();
  }

  DnsResponder responder;
};

// name and ttl default to empty and 0, which is what failed or nameless answers are expected to
// carry.
struct ServerCase {
  const char* what;
  DnsBehaviour behaviour;
  Kind kind;
  std::string name = {};
  std::uint32_t ttl = 0;
};

class AresServerTest : public AresReverseLookupTest,
                       public ::testing::WithParamInterface<ServerCase> {};

TEST_P(AresServerTest, TheServersReplyBecomesTheAnswer) {
  const ServerCase& c = GetParam();
  const LookupAddress address = V4(93, 184, 216, 34);
  responder.Set(ReverseLookupName(address), c.behaviour);
  const auto lookup = Lookup();
  ASSERT_TRUE(lookup);
  const std::optional<LookupAnswer> answer = LookUp(*lookup, address);
  ASSERT_TRUE(answer) << c.what << ": no answer at all";
  EXPECT_EQ(answer->kind, c.kind) << c.what;
  EXPECT_EQ(answer->name, c.name) << c.what;
  EXPECT_EQ(answer->ttlSeconds, c.ttl) << c.what;
  // The question went to the test's server, the system's were not asked.
  EXPECT_FALSE(responder.Asked().empty()) << c.what;
}

// With the 300 ms timeout, a reply delayed 150 ms still arrives and names the address. One delayed
// 900 ms comes too late, and the lookup reports Failed just as it does for a silent server.
INSTANTIATE_TEST_SUITE_P(
    Replies, AresServerTest,
    ::testing::Values(
        ServerCase{"a name",
                   {.kind = DnsBehaviour::Kind::Name, .name = "example.org", .ttl = 1234},
                   Kind::Name,
                   "example.org",
                   1234},
        ServerCase{"NXDOMAIN", {.kind = DnsBehaviour::Kind::NxDomain}, Kind::NoName},
        ServerCase{"server failure", {.kind = DnsBehaviour::Kind::ServFail}, Kind::Failed},
        ServerCase{"no reply: a timeout", {.kind = DnsBehaviour::Kind::Silent}, Kind::Failed},
        ServerCase{
            "a slow reply within the timeout",
            {.kind = DnsBehaviour::Kind::Name, .name = "slow.example", .ttl = 60, .delay = 150ms},
            Kind::Name,
            "slow.example",
            60},
        ServerCase{"a reply after the timeout",
                   {.kind = DnsBehaviour::Kind::Name, .name = "late.example", .delay = 900ms},
                   Kind::Failed}));

TEST_F(AresReverseLookupTest, AnIpv6AddressIsAskedUnderIp6Arpa) {
  // Bytes 0 to 3 give the prefix 2001:db8 and byte 15 is 1; all others are zero.
  LookupAddress address{.ipv6 = true, .bytes = {0x20, 0x01, 0x0d, 0xb8}};
  address.bytes[15] = 1;
  responder.Set(ReverseLookupName(address),
                {.kind = DnsBehaviour::Kind::Name, .name = "v6.example"});
  const auto lookup = Lookup();
  ASSERT_TRUE(lookup);
  const std::optional<LookupAnswer> answer = LookUp(*lookup, address);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->name, "v6.example");
  // Exactly one question was asked, and it sits under ip6.arpa rather than in-addr.arpa.
  ASSERT_EQ(responder.Asked().size(), 1u);
  EXPECT_TRUE(responder.Asked()[0].ends_with(".ip6.arpa"));
}

TEST_F(AresReverseLookupTest, ManyLookupsAtOnceAllAnswer) {
  const auto lookup = Lookup();
  ASSERT_TRUE(lookup);
  constexpr int kCount = 40;
  // Each waiter is held by unique_ptr so its address stays fixed while the vector grows, since the
  // callbacks hold that address. All 40 lookups start before any answer is awaited.
  std::vector<std::unique_ptr<AnswerWaiter>> waiters;
  for (int i = 0; i < kCount; ++i) {
    const LookupAddress address = V4(198, 51, 100, static_cast<std::uint8_t>(i));
    responder.Set(ReverseLookupName(address),
                  {.kind = DnsBehaviour::Kind::Name, .name = "h" + std::to_string(i) + ".example"});
    waiters.push_back(std::make_unique<AnswerWaiter>());
    lookup->Start(address, waiters.back()->Done());
  }
  for (int i = 0; i < kCount; ++i) {
    const std::optional<LookupAnswer> answer = waiters[static_cast<std::size_t>(i)]->Wait();
    ASSERT_TRUE(answer) << i;
    EXPECT_EQ(answer->name, "h" + std::to_string(i) + ".example");
  }
}

// c-ares 1.18 reads the addresses' names from /etc/hosts only ($CARES_HOSTS serves only its
// forward lookups): the machine's own entry for 127.0.0.1 stands for the file, read, not sent.
TEST_F(AresReverseLookupTest, TheHostsFileAnswersBeforeDnsIsAsked) {
  std::ifstream hostsFile("/etc/hosts");
  std::string line;
  std::string loopbackName;
  while (loopbackName.empty() && std::getline(hostsFile, line)) {
    std::istringstream words(line);
    std::string address;
    if (words >> address && address == "127.0.0.1")
      words >> loopbackName;
  }
  if (loopbackName.empty())
    GTEST_SKIP() << "/etc/hosts names no 127.0.0.1";
  const auto lookup = Lookup(/*hostsFile=*/true);
  ASSERT_TRUE(lookup);
  const std::optional<LookupAnswer> named = LookUp(*lookup, V4(127, 0, 0, 1));
  const LookupAddress other = V4(203, 0, 113, 10);
  responder.Set(ReverseLookupName(other),
                {.kind = DnsBehaviour::Kind::Name, .name = "dns.example"});
  const std::optional<LookupAnswer> fromDns = LookUp(*lookup, other);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->name, loopbackName);
  EXPECT_EQ(named->ttlSeconds, kHostsFileTtlSeconds);
  ASSERT_TRUE(fromDns);
  EXPECT_EQ(fromDns->name, "dns.example");
  // The only question the responder saw is the one for the address outside the hosts file, so the
  // loopback name was read rather than sent.
  EXPECT_EQ(responder.Asked(), std::vector<std::string>{ReverseLookupName(other)});
}

TEST_F(AresReverseLookupTest, DestroyedWithLookupsInFlightItEndsAtOnceAndAnswersNothing) {
  // A 5 s timeout keeps the five lookups pending when the object is destroyed, and the 50 ms sleep
  // gives them time to get under way.
  auto lookup = Lookup(false, 5000);
  ASSERT_TRUE(lookup);
  std::atomic<int> answered = 0;
  for (int i = 0; i < 5; ++i)
    lookup->Start(V4(192, 0, 2, static_cast<std::uint8_t>(i)), [&](LookupAnswer) { ++answered; });
  std::this_thread::sleep_for(50ms);
  const auto before = std::chrono::steady_clock::now();
  lookup.reset();
  // Destruction must return well within that timeout and must not run any callback.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
  EXPECT_EQ(answered, 0);
}

TEST(AresReverseLookupSettings, AListWithoutServersIsRefused) {
  // A servers text that names no server makes the factory return nullptr rather than a lookup.
  EXPECT_EQ(MakeAresReverseLookup({.servers = "not a server"}), nullptr);
}

}  // namespace
}  // namespace halvane
