/*
 * Tests HostNameResolver, which turns addresses into host names without blocking. The fixture
 * injects a fake reverse lookup whose pending requests the test answers one by one. It also
 * injects a post function that only queues tasks, a callback that records each batch of names, and
 * a clock that reads the fixture's now. NameOf returns what is cached and starts a lookup when
 * needed. Answers come back through a posted task, which merges them into one batch. The tests
 * cover the limits on running and queued lookups, how long an answer is kept, cache eviction,
 * answers that arrive after the resolver is gone, and how names are cleaned for display.
 */
#include "app/host_name_resolver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fakes/fake_reverse_lookup.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;
using fakes::NameAnswer;

// A resolver over the fake lookup, a clock the test moves and a message loop the test runs.
class HostNameResolverTest : public ::testing::Test {
 protected:
  // The resolver owns the fake lookup, but the fixture keeps a second handle on the pending
  // requests through the shared pointer. The default limits apply unless a test passes its own.
  void Make(HostNameLimits limits = {}) {
    resolver = std::make_unique<HostNameResolver>(
        std::make_unique<fakes::FakeReverseLookup>(pending),
        [this](std::function<void()> task) { posted.push_back(std::move(task)); },
        [this](const HostNameResolver::Names& names) { batches.push_back(names); },
        [this] { return now; }, limits);
  }
  // Runs tasks in the order they were posted, including any that a task posts while it runs, until
  // none are left.
  void RunPosted() {
    while (!posted.empty()) {
      auto task = std::move(posted.front());
      posted.erase(posted.begin());
      task();
    }
  }
  // Answers the oldest lookup and lets the GUI thread take it.
  void Answer(LookupAnswer answer) {
    // Fails the test when no lookup is waiting. Running the posted tasks afterwards is what
    // delivers the answer to the resolver.
    ASSERT_TRUE(pending->AnswerOldest(std::move(answer)));
    RunPosted();
  }

  std::shared_ptr<fakes::PendingLookups> pending = std::make_shared<fakes::PendingLookups>();
  std::vector<std::function<void()>> posted;
  std::vector<HostNameResolver::Names> batches;
  // Starts at the clock's epoch and moves only when a test adds to it.
  std::chrono::steady_clock::time_point now{};
  std::unique_ptr<HostNameResolver> resolver;
};

TEST_F(HostNameResolverTest, AnAnswerFillsTheNameAndIsKept) {
  Make();
  // The first ask returns an empty name at once and leaves one lookup waiting, for the address
  // bytes 93.184.216.34.
  EXPECT_EQ(resolver->NameOf("93.184.216.34"), "");
  ASSERT_EQ(pending->Waiting(), 1u);
  EXPECT_EQ(pending->Oldest().bytes[0], 93);
  // The trailing dot of the answer is dropped, so "example.org." is kept as "example.org".
  Answer(NameAnswer("example.org."));
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].at("93.184.216.34"), "example.org");
  EXPECT_EQ(resolver->NameOf("93.184.216.34"), "example.org");
  EXPECT_EQ(pending->everAsked, 1u);
}

TEST_F(HostNameResolverTest, AnswersThatArriveTogetherMakeOneBatch) {
  Make();
  resolver->NameOf("10.0.0.1");
  resolver->NameOf("10.0.0.2");
  resolver->NameOf("10.0.0.1");  // asked once
  ASSERT_EQ(pending->Waiting(), 2u);
  pending->AnswerOldest(NameAnswer("a"));
  pending->AnswerOldest(NameAnswer("b"));
  // Both answers arrive before the loop runs, yet only one task is posted, so they come to the
  // callback as one batch of two names.
  EXPECT_EQ(posted.size(), 1u);
  RunPosted();
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].size(), 2u);
}

TEST_F(HostNameResolverTest, AddressesNobodyNamesAreNeverLookedUp) {
  Make();
  // Empty, unspecified, loopback, link-local, multicast, broadcast and wildcard texts all return
  // an empty name without asking.
  for (const char* address : {"", "0.0.0.0", "127.0.0.1", "::1", "::", "fe80::1%eth0",
                              "169.254.1.1", "224.0.0.1", "255.255.255.255", "ff02::1", "*"})
    EXPECT_EQ(resolver->NameOf(address), "") << address;
  EXPECT_EQ(pending->everAsked, 0u);
}

TEST_F(HostNameResolverTest, AFewRunAtOnceTheRestWaitNewestFirst) {
  // With two places, addresses 1 and 2 start and 3 to 5 wait. Each freed place goes to the newest
  // waiting address.
  Make({.inFlight = 2});
  for (int i = 1; i <= 5; ++i)
    resolver->NameOf("10.0.0." + std::to_string(i));
  EXPECT_EQ(pending->Waiting(), 2u);
  EXPECT_EQ(resolver->InFlight(), 2u);
  EXPECT_EQ(resolver->Queued(), 3u);
  Answer(NameAnswer("one"));
  ASSERT_EQ(pending->Waiting(), 2u);
  pending->AnswerOldest(NameAnswer("two"));
  // The newest wish, 10.0.0.5, took the free place.
  EXPECT_EQ(pending->Oldest().bytes[3], 5);
  RunPosted();
  EXPECT_EQ(resolver->InFlight(), 2u);
  EXPECT_EQ(resolver->Queued(), 1u);
}

TEST_F(HostNameResolverTest, AFullQueueForgetsItsOldestWish) {
  // One place and a queue of two: 1 starts and 2, 3, 4 are queued, which pushes out 2. Asking for
  // 2 again pushes out 3, so once 1 is answered the newest, 2, starts.
  Make({.inFlight = 1, .queued = 2});
  for (int i = 1; i <= 4; ++i)
    resolver->NameOf("10.0.0." + std::to_string(i));
  EXPECT_EQ(resolver->Queued(), 2u);  // 10.0.0.3 and 10.0.0.4; 10.0.0.2 was dropped
  resolver->NameOf("10.0.0.2");       // and may be wished again
  EXPECT_EQ(resolver->Queued(), 2u);
  Answer(NameAnswer("one"));
  EXPECT_EQ(pending->Oldest().bytes[3], 2);
}

TEST_F(HostNameResolverTest, DroppedWishesNeverStart) {
  Make({.inFlight = 1});
  resolver->NameOf("10.0.0.1");
  resolver->NameOf("10.0.0.2");
  resolver->DropQueue();
  Answer(NameAnswer("one"));
  EXPECT_EQ(pending->Waiting(), 0u);
  EXPECT_EQ(resolver->NameOf("10.0.0.1"), "one");  // an answer in flight is still kept
}

struct LifeCase {
  const char* what;
  LookupAnswer answer;
  std::chrono::seconds keptFor;  // asked again only after this
};

class AnswerLifeTest : public HostNameResolverTest,
                       public ::testing::WithParamInterface<LifeCase> {};

TEST_P(AnswerLifeTest, AnAnswerIsAskedAgainWhenItsLifeEnds) {
  const LifeCase& c = GetParam();
  // The TTL is clamped to between 60 and 3600 seconds. An answer with no name is kept for 600
  // seconds and a failed lookup for 120.
  Make({.shortestLife = 60s, .longestLife = 3600s, .noNameLife = 600s, .failedLife = 120s});
  resolver->NameOf("10.0.0.1");
  Answer(c.answer);
  const std::string name = resolver->NameOf("10.0.0.1");
  // One second before the life ends nothing is asked; at the exact end the old name is returned
  // while a second lookup starts.
  now += c.keptFor - 1s;
  resolver->NameOf("10.0.0.1");
  EXPECT_EQ(pending->everAsked, 1u) << c.what;
  now += 1s;
  EXPECT_EQ(resolver->NameOf("10.0.0.1"), name) << c.what << ": the old name meanwhile";
  EXPECT_EQ(pending->everAsked, 2u) << c.what;
}

// A TTL of 0 is kept for 60 seconds and 4000000000 for 3600; the other cases are kept for their
// own lives.
INSTANTIATE_TEST_SUITE_P(Lives, AnswerLifeTest,
                         ::testing::Values(LifeCase{"its TTL", NameAnswer("a", 300), 300s},
                                           LifeCase{"a TTL of 0 at least the shortest life",
                                                    NameAnswer("a", 0), 60s},
                                           LifeCase{"a huge TTL at most the longest",
                                                    NameAnswer("a", 4000000000u), 3600s},
                                           LifeCase{"no name", LookupAnswer::NoName(), 600s},
                                           LifeCase{"no answer", LookupAnswer::Failed(), 120s}));

TEST_F(HostNameResolverTest, ARenewalWithoutAnswerKeepsTheName) {
  // A failed renewal keeps the earlier name, while a no-name answer clears it.
  Make({.shortestLife = 60s, .failedLife = 120s});
  resolver->NameOf("10.0.0.1");
  Answer(NameAnswer("kept", 60));
  now += 61s;
  resolver->NameOf("10.0.0.1");
  Answer(LookupAnswer::Failed());
  EXPECT_EQ(resolver->NameOf("10.0.0.1"), "kept");
  // A server that says there is none now is believed.
  now += 121s;
  resolver->NameOf("10.0.0.1");
  Answer(LookupAnswer::NoName());
  EXPECT_EQ(resolver->NameOf("10.0.0.1"), "");
}

TEST_F(HostNameResolverTest, AFullCacheMakesRoom) {
  // With room for two names, the third answer still lands in the cache and is served without a
  // fourth lookup.
  Make({.cached = 2, .shortestLife = 60s});
  for (int i = 1; i <= 3; ++i) {
    resolver->NameOf("10.0.0." + std::to_string(i));
    Answer(NameAnswer("n" + std::to_string(i), 60));
  }
  EXPECT_EQ(resolver->NameOf("10.0.0.3"), "n3");
  EXPECT_EQ(pending->everAsked, 3u);
}

TEST_F(HostNameResolverTest, AnAnswerPostedBeforeTheResolverWentDoesNothing) {
  Make();
  resolver->NameOf("10.0.0.1");
  pending->AnswerOldest(NameAnswer("late"));
  // The lookup is destroyed with the resolver, yet its answer task is already posted. Running that
  // task afterwards must not call the batch callback.
  resolver.reset();
  EXPECT_EQ(pending->lookupsDestroyed, 1u);
  RunPosted();
  EXPECT_TRUE(batches.empty());
}

struct ShownCase {
  std::string name;
  std::string shown;
};

class ShownHostNameTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownHostNameTest, ShowsWhatTheNameHoldsOnOneLine) {
  EXPECT_EQ(ShownHostName(GetParam().name), GetParam().shown);
}

// The trailing dot is dropped, a lone "." becomes empty, and control bytes are shown as escapes.
// An invalid byte becomes U+FFFD, and anything longer than kLongestHostName is cut to that length.
INSTANTIATE_TEST_SUITE_P(
    Names, ShownHostNameTest,
    ::testing::Values(ShownCase{"host.example.", "host.example"}, ShownCase{"", ""},
                      ShownCase{".", ""}, ShownCase{"a\nb", "a\\nb"},
                      ShownCase{"a\x01"
                                "b",
                                "a\\x01b"},
                      ShownCase{"bad\xff", "bad\xef\xbf\xbd"},
                      ShownCase{std::string(300, 'x'), std::string(kLongestHostName, 'x')}));

}  // namespace
}  // namespace halvane
