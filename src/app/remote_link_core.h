#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/row_origin.h"
#include "app/ssh_destination.h"
#include "app/stream_feed_thread.h"

namespace halvane {

class RemoteRows;
class MainWindowController;

// The program that carries a remote host's stream, as a front end runs it. What it writes and
// its end reach the link on the GUI thread, through the link's OutputCame, ErrorsCame,
// FailedToStart and Ended; connecting or a stalled link never holds the window up.
class ILinkProcess {
 public:
  virtual ~ILinkProcess() = default;
  // Starts the program with its arguments, never through a shell.
  virtual void Start(const ProgramCall& call) = 0;
  // Ends the program and waits for it.
  virtual void Kill() = 0;
  virtual bool Running() const = 0;
  // Runs `task` on the GUI thread after `delayMs`, unless the process object is gone by then.
  virtual void RunLater(int delayMs, std::function<void()> task) = 0;
};

// What the link tells the window it feeds.
class ILinkWindow {
 public:
  virtual ~ILinkWindow() = default;
  virtual void LinkChanged(LinkState state, const std::string& detail) = 0;
  // The stream completed a refresh: the window merges it as a local one.
  virtual void StreamRefreshed() = 0;
  // The most rows a refresh of the stream may hold.
  virtual std::uint64_t MaxRefreshRows() const = 0;
};

// ILinkWindow on the form, each call one of its events.
class ControllerLinkWindow : public ILinkWindow {
 public:
  explicit ControllerLinkWindow(MainWindowController& form) : controller_(form) {}
  void LinkChanged(LinkState state, const std::string& detail) override;
  void StreamRefreshed() override;
  std::uint64_t MaxRefreshRows() const override;

 private:
  MainWindowController& controller_;
};

// The toolkit-neutral half of the link to a remote host: the ssh call, the rows fed with what
// it writes on a thread of their own, a stream the rows stopped reading (a newer protocol, a
// limit passed) refused with the reason, and the link's state with the last line of ssh's error
// output when it ends. While bytes wait to be read, the GUI thread looks for the feed's notices
// every kNoticeMs.
class RemoteLinkCore {
 public:
  RemoteLinkCore(std::string destination, RemoteRows& rows, ILinkProcess& process,
                 ILinkWindow& window, EnvironmentLookup environment);

  // Starts ssh and a new stream, unless one runs.
  void Start();
  // Ends ssh, saying nothing.
  void Stop();
  bool Running() const { return process_.Running(); }

  // Returns once every byte that came was read (the notices are taken at the next look).
  void WaitUntilRead() { feed_.WaitUntilRead(); }

  // What the process reports, on the GUI thread.
  void OutputCame(std::string_view bytes);
  void ErrorsCame(std::string_view bytes);
  void FailedToStart(const std::string& reason);
  void Ended();

 private:
  static constexpr int kNoticeMs = 20;

  // A completed refresh of the stream asks the window for a refresh; a stop refuses the stream.
  void TakeNotices();
  void LookLater();
  void Refuse(const std::string& reason);
  void SayLost();

  const std::string destination_;
  RemoteRows& rows_;
  ILinkProcess& process_;
  ILinkWindow& window_;
  const EnvironmentLookup environment_;
  bool streaming_ = false;
  bool refused_ = false;
  bool lookPending_ = false;  // a later look at the feed's notices is on its way
  bool stopping_ = false;
  // ssh ended: the link is lost once the feed has read what came before, so the window shows
  // the last rows the host sent.
  bool ended_ = false;
  std::string errors_;     // the end of what ssh said on its error output
  StreamFeedThread feed_;  // last: its thread ends before the rest goes
};

// The last line of `errors` that holds anything, as text a label may show.
std::string LastErrorLine(const std::string& errors);

}  // namespace halvane
