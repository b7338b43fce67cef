/*
 * Runs the ssh program for a remote host's link and turns its output, its errors and its end into
 * tasks posted to the window's thread, where RemoteLinkCore handles them.
 */
#include "ui/win32/remote_link.h"

#include "platform/windows/environment_variable.h"
#include "ui/win32/main_window.h"
#include "ui/win32/posted_tasks.h"

namespace halvane {

Win32RemoteLink::Win32RemoteLink(std::string destination, RemoteRows& rows,
                                 MainWindowController& form, MainWindow& window)
    : window_(window),
      formWindow_(form),
      core_(std::move(destination), rows, *this, formWindow_, EnvironmentVariable) {}

Win32RemoteLink::~Win32RemoteLink() {
  core_.Stop();
}

void Win32RemoteLink::Start(const ProgramCall& call) {
  target_ = window_.Handle();
  // Each start and each Kill bumps run_. A report carries the run it came from and is dropped if
  // run_ has moved on; for example, output of run 3 that arrives after Kill made run_ 4 is
  // ignored.
  const unsigned run = ++run_;
  PipedProgramEvents events{
      [this, run](std::string chunk) {
        Post(run, [this, chunk = std::move(chunk)] { core_.OutputCame(chunk); });
      },
      [this, run](std::string chunk) {
        Post(run, [this, chunk = std::move(chunk)] { core_.ErrorsCame(chunk); });
      },
      [this, run] { Post(run, [this] { core_.Ended(); }); }};
  const std::string failure = program_.Start(call.program, call.arguments, std::move(events));
  // A non-empty string from PipedProgram::Start means no program runs, so the core is told here,
  // on the calling thread.
  if (!failure.empty())
    core_.FailedToStart(failure);
}

void Win32RemoteLink::Kill() {
  ++run_;
  program_.Kill();
}

void Win32RemoteLink::RunLater(int delayMs, std::function<void()> task) {
  window_.RunAfter(delayMs, std::move(task));
}

void Win32RemoteLink::Post(unsigned run, std::function<void()> report) {
  PostTask(target_.load(), MainWindow::kRunPostedTask, [this, run, report = std::move(report)] {
    if (run == run_)
      report();
  });
}

}  // namespace halvane
