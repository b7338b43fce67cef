/*
 * A worker thread takes byte pieces from a bounded queue that Push fills and feeds them one at a
 * time to the rows with the lock released. It counts completed refreshes and keeps any stop
 * message for Take to collect. The wake_ condition starts each feed or the ending, and the idle_
 * condition lets Clear and WaitUntilRead wait until the queue and the feed under way are done.
 */
#include "app/stream_feed_thread.h"

#include <chrono>

#include "app/remote_rows.h"

namespace halvane {
namespace {

// While a refresh reads the rows, bytes the rows kept are offered again this often.
constexpr std::chrono::milliseconds kKeptBytesRetry{10};

}  // namespace

StreamFeedThread::StreamFeedThread(RemoteRows& rows) : rows_(rows), thread_([this] { Run(); }) {}

StreamFeedThread::~StreamFeedThread() {
  {
    const std::lock_guard lock(mutex_);
    // ending_ is set under the lock so the worker's wait cannot miss it; a feed under way still
    // finishes before join returns.
    ending_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

bool StreamFeedThread::Push(std::string_view bytes) {
  {
    const std::lock_guard lock(mutex_);
    // The sum is checked before anything is queued, so a refused piece leaves the queue unchanged;
    // with 10 bytes of room left, an 11-byte piece is refused.
    if (waitingBytes_ + bytes.size() > kMaxWaitingBytes)
      return false;
    waiting_.emplace_back(bytes);
    waitingBytes_ += bytes.size();
  }
  wake_.notify_one();
  return true;
}

StreamFeedThread::Notices StreamFeedThread::Take() {
  const std::lock_guard lock(mutex_);
  // busy is true while a piece is being fed, not only while pieces wait.
  Notices notices{refreshes_, stopped_, feeding_ || !waiting_.empty()};
  refreshes_ = 0;
  return notices;
}

void StreamFeedThread::Drop() {
  const std::lock_guard lock(mutex_);
  DropWaiting();
}

void StreamFeedThread::DropWaiting() {
  waiting_.clear();
  waitingBytes_ = 0;
}

void StreamFeedThread::Clear() {
  std::unique_lock lock(mutex_);
  DropWaiting();
  // Waits for the worker to finish the piece it took, so no byte of the old stream reaches the
  // rows after Clear returns; the counts reset only after that.
  idle_.wait(lock, [this] { return !feeding_; });
  refreshes_ = 0;
  stopped_.reset();
}

void StreamFeedThread::WaitUntilRead() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !feeding_ && waiting_.empty(); });
}

void StreamFeedThread::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    if (ending_)
      return;
    const bool completed = FeedOne(lock);
    feeding_ = false;
    refreshes_ += completed ? 1 : 0;
    stopped_ = rows_.StopMessage();
    // Once the rows have stopped, the waiting pieces are dropped.
    if (stopped_)
      DropWaiting();
    if (waiting_.empty())
      idle_.notify_all();
  }
}

// One piece as it came, without the lock; the rows keep what a refresh's read holds up, and
// it is offered again until they took it.
bool StreamFeedThread::FeedOne(std::unique_lock<std::mutex>& lock) {
  const std::string bytes = std::move(waiting_.front());
  waiting_.pop_front();
  // The size leaves the count as the piece is taken, so Push can use that room while the piece is
  // fed.
  waitingBytes_ -= bytes.size();
  feeding_ = true;
  lock.unlock();
  bool completed = rows_.Feed(bytes);
  // An empty feed retries the kept bytes; the loop ends only once no read holds them, and a
  // refresh completed in any round counts.
  while (rows_.HasKeptBytes()) {
    std::this_thread::sleep_for(kKeptBytesRetry);
    completed = rows_.Feed({}) || completed;
  }
  lock.lock();
  return completed;
}

}  // namespace halvane
