/*
 * Checks ThreadRunner's guarantees. Pieces run off the caller's thread, and on the same thread
 * across Start calls. Wait blocks until the piece has ended. Destruction lets a running piece
 * finish. Whatever a piece captured is released by the time Wait returns.
 */
#include "app/background_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace halvane {
namespace {

TEST(ThreadRunnerTest, RunsEachPieceAwayFromTheCallerOnOneLastingThread) {
  ThreadRunner runner;
  std::thread::id first;
  std::thread::id second;
  runner.Start([&] { first = std::this_thread::get_id(); });
  runner.Wait();
  runner.Start([&] { second = std::this_thread::get_id(); });
  runner.Wait();
  EXPECT_NE(first, std::this_thread::get_id());
  EXPECT_EQ(first, second);
}

TEST(ThreadRunnerTest, WaitReturnsOnlyOnceThePieceEnded) {
  ThreadRunner runner;
  std::atomic<bool> release{false};
  std::atomic<bool> ended{false};
  runner.Start([&] {
    // The piece spins until the test releases it, so `ended` must still be false right after
    // Start.
    while (!release)
      std::this_thread::yield();
    ended = true;
  });
  EXPECT_FALSE(ended);
  release = true;
  runner.Wait();
  EXPECT_TRUE(ended);
}

TEST(ThreadRunnerTest, EndsWithAPieceInFlightOrNoneStarted) {
  { ThreadRunner idle; }
  std::atomic<int> runs{0};
  {
    ThreadRunner runner;
    runner.Start([&] {
      // The sleep keeps the piece running while the runner leaves its scope, so runs equal to 1
      // shows that it was allowed to finish.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      ++runs;
    });
  }
  EXPECT_EQ(runs, 1);
}

TEST(ThreadRunnerTest, ReleasesWhatAPieceCapturedBeforeWaitReturns) {
  ThreadRunner runner;
  auto held = std::make_shared<int>(7);
  std::weak_ptr<int> watch = held;
  // The lambda holds the only remaining owner, so `expired` after Wait shows the finished piece
  // was destroyed before Wait returned.
  runner.Start([held = std::move(held)] { (void)held; });
  runner.Wait();
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace halvane
