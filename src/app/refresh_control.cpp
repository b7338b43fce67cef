#include "app/refresh_control.h"

#include <memory>
#include <utility>

namespace halvane {

RefreshControl::RefreshControl(IMainWindowSurface& surface, IProgramEnvironment& environment,
                               ConnectionSnapshot& snapshot, IRefreshHost& host,
                               std::unique_ptr<IBackgroundRunner> runner)
    : surface_(surface),
      environment_(environment),
      snapshot_(snapshot),
      host_(host),
      runner_(runner ? std::move(runner) : MakeInlineRunner()) {}

RefreshControl::~RefreshControl() {
  liveness_.End();
  runner_->Wait();
}

void RefreshControl::Request() {
  // One read at a time: a request meanwhile (the loopback box, an ended process, a tick that
  // slipped in) runs as soon as this refresh is over, and then follows the window's new state.
  if (running_) {
    requested_ = true;
    return;
  }
  EnableButton(false);
  if (host_.AutoRefreshChecked())
    StopTimer();
  if (list_ == nullptr) {
    // The creation stopped before the list was made: there is nothing to merge into.
    AfterRefresh();
    surface_.FocusView();
    return;
  }
  StartTableRead();
}

void RefreshControl::StartTableRead() {
  running_ = true;
  ConnectionList* const list = list_;
  const Liveness::Ticket ticket = liveness_.Watch();
  try {
    // The rows are paired on the reading thread too; the merge checks that the pairing still
    // holds for the rows as they are by then.
    list->NoteRowsForPairing();
    runner_->Start([this, ticket, list] {
      std::exception_ptr readError;
      try {
        snapshot_.ReadTablesOnly();
        list->PairNotedRows();
      } catch (...) {
        readError = std::current_exception();
      }
      // Nothing of this object is touched here: the completion checks on the GUI thread that
      // it still exists.
      surface_.PostToGuiThread(
          Liveness::WhileAlive(ticket, [this, readError] { Finish(readError); }));
    });
  } catch (...) {
    // No memory to note the rows, or no thread to read on: the refresh ends at once, with the
    // error.
    AfterRefresh();
    throw;
  }
}

void RefreshControl::Finish(const std::exception_ptr& readError) {
  if (closed_) {
    running_ = false;
    return;
  }
  // Completions come from the message loop: their errors go to the default error box here.
  host_.RunHandler([&] { Merge(readError); });
  if (std::exchange(requested_, false))
    host_.RunHandler([this] { Request(); });
}

void RefreshControl::Merge(const std::exception_ptr& readError) {
  try {
    if (readError)
      std::rethrow_exception(readError);
    if (fillWhileEmpty_ && list_->Empty())
      list_->FillFromSnapshot();
    else
      list_->MergeSnapshot();
    host_.RowsMerged();
  } catch (...) {
    AfterRefresh();
    throw;
  }
  AfterRefresh();
  surface_.FocusView();
}

void RefreshControl::AfterRefresh() {
  ReleaseMergedSnapshot();
  running_ = false;
  surface_.ViewChanged();
  host_.RefreshEnded();
  EnableButton(true);
  // Starting begins a new interval: the next tick comes a full interval after this refresh.
  if (host_.AutoRefreshChecked())
    StartTimer();
}

// Between refreshes the window then holds its rows alone. The endpoints behind hundreds of
// thousands of rows are freed, and the memory handed back, aside from the GUI thread where the
// runner has a thread of its own; the refresh counts as running until then.
void RefreshControl::ReleaseMergedSnapshot() {
  auto tables = std::make_shared<std::pair<EndpointList, EndpointList>>(
      std::move(snapshot_.tcpEndpoints), std::move(snapshot_.udpEndpoints));
  snapshot_.ReleaseTables();
  releasing_ = true;
  runner_->RunAside([tables = std::move(tables), this]() mutable {
    tables.reset();
    environment_.ReturnFreeMemory();
    releasing_ = false;
  });
}

void RefreshControl::Close() {
  closed_ = true;
  requested_ = false;
  if (timerRunning_)
    StopTimer();
}

void RefreshControl::EnableButton(bool enabled) {
  buttonEnabled_ = enabled;
  surface_.SetRefreshEnabled(enabled);
}

void RefreshControl::StartTimer() {
  timerRunning_ = true;
  surface_.StartTimer(intervalMs_);
}

void RefreshControl::SetInterval(int milliseconds) {
  if (milliseconds == intervalMs_)
    return;
  intervalMs_ = milliseconds;
  if (timerRunning_)
    StartTimer();
}

void RefreshControl::StopTimer() {
  timerRunning_ = false;
  surface_.StopTimer();
}

}  // namespace halvane
