#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "app/remote_link_core.h"
#include "platform/windows/piped_program.h"

namespace halvane {

class MainWindow;

// The ssh that carries a remote host's connection stream to its window, run as a PipedProgram:
// what its threads read is posted to the window and handed to the shared link
// (RemoteLinkCore) there, so connecting or a stalled link never holds the window up.
class Win32RemoteLink : private ILinkProcess {
 public:
  Win32RemoteLink(std::string destination, RemoteRows& rows, MainWindowController& form,
                  MainWindow& window);
  ~Win32RemoteLink() override;
  Win32RemoteLink(const Win32RemoteLink&) = delete;
  Win32RemoteLink& operator=(const Win32RemoteLink&) = delete;

  // Starts ssh and a new stream, unless one runs.
  void Start() { core_.Start(); }
  // Ends ssh, saying nothing.
  void Stop() { core_.Stop(); }
  bool Running() const override { return program_.Running(); }

 private:
  // ILinkProcess
  void Start(const ProgramCall& call) override;
  void Kill() override;
  void RunLater(int delayMs, std::function<void()> task) override;

  // From the program's threads: `report` runs on the window's thread, unless the program of
  // `run` was ended or followed by another by then.
  void Post(unsigned run, std::function<void()> report);

  MainWindow& window_;
  ControllerLinkWindow formWindow_;
  RemoteLinkCore core_;
  std::atomic<HWND> target_{nullptr};
  std::atomic<unsigned> run_{0};
  PipedProgram program_;  // last: its threads end before the rest goes
};

}  // namespace halvane
