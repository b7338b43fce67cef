#include "app/background_runner.h"

namespace halvane {

ThreadRunner::~ThreadRunner() {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    stopping_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable())
    worker_.join();
}

void ThreadRunner::Start(std::function<void()> work) {
  {
    std::unique_lock lock(mutex_);
    // The last piece has already reported back, or reports nothing (RunAside); at most it is
    // still returning, or still running aside.
    changed_.wait(lock, [this] { return !busy_; });
    pending_ = std::move(work);
    busy_ = true;
    if (!worker_.joinable())
      worker_ = std::thread([this] { RunPieces(); });
  }
  changed_.notify_all();
}

void ThreadRunner::Wait() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return !busy_; });
}

void ThreadRunner::RunPieces() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || pending_; });
    if (stopping_)
      return;
    auto work = std::move(pending_);
    pending_ = nullptr;
    lock.unlock();
    work();
    work = nullptr;  // what the piece captured goes on this thread, before the GUI thread goes on
    lock.lock();
    busy_ = false;
    changed_.notify_all();
  }
}

std::unique_ptr<IBackgroundRunner> MakeThreadRunner() {
  return std::make_unique<ThreadRunner>();
}

std::unique_ptr<IBackgroundRunner> MakeInlineRunner() {
  return std::make_unique<InlineRunner>();
}

}  // namespace halvane
