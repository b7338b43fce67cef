#pragma once
#include <QObject>
#include <list>
#include <memory>
#include <string>

#include "app/remote_rows.h"
#include "ui/qt/remote_link.h"
#include "ui/qt/window_assembly.h"

namespace halvane {

// A remote host's window: the main window over the rows of the host's connection stream, the
// ssh that carries it, and the reconnect button of its top panel.
class RemoteWindow : public QObject {
  Q_OBJECT
 public:
  // `destination` was checked (DestinationProblem); the window opens more through `opener`.
  RemoteWindow(const std::string& destination, QtWindowSurface::RemoteOpener opener);
  ~RemoteWindow() override;

  // Fills the empty list, shows the window and starts ssh.
  // Opens the window `cascade` steps below and right of the screen's centre, so that it never
  // hides the window it was opened from.
  void Open(int cascade);
  MainWindowController& Form() { return assembly_.Form(); }
  MainWindow& Window() { return assembly_.Window(); }
  RemoteLink& Link() { return link_; }

 signals:
  void Closed();

 private:
  void DisableLocalCommands();

  RemoteRows rows_;
  HalvaneWindowAssembly assembly_;
  RemoteLink link_;
};

// The remote hosts' windows of the program, each gone once it closed.
class RemoteWindows : public QObject {
  Q_OBJECT
 public:
  // Opens a window for the destination; false, starting nothing, when it could be taken for
  // anything but a destination.
  bool Open(const std::string& destination);
  // An opener for the "远程主机…" item of every window.
  QtWindowSurface::RemoteOpener Opener();
  const std::list<std::unique_ptr<RemoteWindow>>& Windows() const { return windows_; }

 private:
  void Forget(RemoteWindow* window);

  std::list<std::unique_ptr<RemoteWindow>> windows_;
};

}  // namespace halvane
