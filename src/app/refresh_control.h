#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <memory>

#include "app/app_services.h"
#include "app/background_runner.h"
#include "app/liveness.h"
#include "app/window_surface.h"
#include "connlist/connection_list.h"
#include "snapshot/connection_snapshot.h"

namespace halvane {

// What a refresh asks of the window around it.
class IRefreshHost {
 public:
  virtual ~IRefreshHost() = default;
  virtual bool AutoRefreshChecked() const = 0;
  // Runs a handler as the window runs an event's: an error goes to the default error box.
  virtual void RunHandler(const std::function<void()>& handler) = 0;
  // A refresh merged its snapshot into the rows; the view has not been told yet.
  virtual void RowsMerged() {}
  // A refresh has ended, merged or not.
  virtual void RefreshEnded() = 0;
};

// The refresh button, the timer and the refresh in flight. A refresh runs in two halves: the
// read of the tables on the runner's thread (rows noted for pairing first, on the GUI thread;
// then read, pair), then the merge on the GUI thread once the read has posted back. From the
// start of the read to the end of the merge the button is disabled and the timer stopped, as
// for a refresh that runs in one piece.
class RefreshControl {
 public:
  static constexpr int kTimerIntervalMs = 10000;  // at start

  RefreshControl(IMainWindowSurface& surface, IProgramEnvironment& environment,
                 ConnectionSnapshot& snapshot, IRefreshHost& host,
                 std::unique_ptr<IBackgroundRunner> runner);
  ~RefreshControl();  // a posted completion finds it gone; the read in flight ends first
  RefreshControl(const RefreshControl&) = delete;
  RefreshControl& operator=(const RefreshControl&) = delete;

  // The list the refreshes merge into; none until the window made it.
  void SetList(ConnectionList* list) { list_ = list; }
  // A refresh that finds the list empty fills it, marking nothing, instead of merging: for rows
  // that come later than the window's first fill (a remote host's).
  void FillWhileEmpty() { fillWhileEmpty_ = true; }

  // Starts a refresh; one asked for while one runs is kept (one at most) and runs right after.
  void Request();
  // The window closes: no refresh follows, a read in flight is merged nowhere.
  void Close();
  // The snapshot behind the rows is not needed until the next read, which fills it anew.
  void ReleaseMergedSnapshot();

  void StartTimer();
  void StopTimer();
  // The automatic refresh's interval; a running timer begins a new interval of it.
  void SetInterval(int milliseconds);
  int IntervalMs() const { return intervalMs_; }

  bool Running() const { return running_; }  // from the read to the end of the merge
  // Until the snapshot merged last is freed too (ReleaseMergedSnapshot).
  bool RunningOrReleasing() const { return running_ || releasing_; }
  bool Closed() const { return closed_; }
  bool ButtonEnabled() const { return buttonEnabled_; }
  bool TimerRunning() const { return timerRunning_; }

 private:
  void StartTableRead();
  void Finish(const std::exception_ptr& readError);
  void Merge(const std::exception_ptr& readError);
  void AfterRefresh();
  void EnableButton(bool enabled);

  IMainWindowSurface& surface_;
  IProgramEnvironment& environment_;
  ConnectionSnapshot& snapshot_;
  IRefreshHost& host_;
  ConnectionList* list_ = nullptr;

  // The worker writes only the snapshot's arrays and the list's pairing of the rows noted at
  // the start, and only while the read runs; it reads the rows' fields, which only a merge
  // changes. The rows and every other field belong to the GUI thread.
  bool running_ = false;
  std::atomic<bool> releasing_ = false;  // the merged snapshot is being freed aside
  bool requested_ = false;               // asked for while one ran
  bool closed_ = false;
  bool fillWhileEmpty_ = false;
  bool buttonEnabled_ = true;
  bool timerRunning_ = false;
  int intervalMs_ = kTimerIntervalMs;
  Liveness liveness_;
  std::unique_ptr<IBackgroundRunner> runner_;  // last: destroyed first, ending the read in flight
};

}  // namespace halvane
