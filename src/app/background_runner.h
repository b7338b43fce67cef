#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace halvane {

// Runs work away from the GUI thread, one piece at a time. The work reports back through the
// window's surface (IMainWindowSurface::PostToGuiThread); the runner only starts and waits.
class IBackgroundRunner {
 public:
  virtual ~IBackgroundRunner() = default;
  // Starts `work` and returns; `work` lets no error escape. Called only once the work started
  // before has reported back.
  virtual void Start(std::function<void()> work) = 0;
  // Returns once the work started so far has ended.
  virtual void Wait() = 0;
  // Runs `work`, which reports nothing back and lets no error escape, away from the GUI thread
  // where the runner has a thread of its own: there, before any piece started later (a later
  // Start waits for it). Elsewhere at once, on the calling thread.
  virtual void RunAside(std::function<void()> work) { work(); }
};

// One reading thread that lives from the first piece of work to the runner's end. Starting a
// piece never waits for a thread to exit: a thread on its way out holds the process's memory
// map, and the GUI thread would wait for it in its next allocation or trim.
class ThreadRunner : public IBackgroundRunner {
 public:
  ThreadRunner() = default;
  ThreadRunner(const ThreadRunner&) = delete;
  ThreadRunner& operator=(const ThreadRunner&) = delete;
  ~ThreadRunner() override;

  void Start(std::function<void()> work) override;
  void Wait() override;
  void RunAside(std::function<void()> work) override { Start(std::move(work)); }

 private:
  void RunPieces();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::function<void()> pending_;
  bool busy_ = false;  // a piece is pending or running
  bool stopping_ = false;
  std::thread worker_;
};

// Runs the work at once, on the calling thread: for front ends that have no way yet to hand a
// result back to their GUI thread.
class InlineRunner : public IBackgroundRunner {
 public:
  void Start(std::function<void()> work) override { work(); }
  void Wait() override {}
};

std::unique_ptr<IBackgroundRunner> MakeThreadRunner();
std::unique_ptr<IBackgroundRunner> MakeInlineRunner();

}  // namespace halvane
