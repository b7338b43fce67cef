#pragma once
#include <windows.h>

#include <functional>
#include <list>
#include <memory>
#include <string>

#include "app/main_window_controller.h"
#include "app/remote_rows.h"
#include "ui/win32/main_window.h"
#include "ui/win32/remote_link.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/win32_window_surface.h"
#include "ui/win32/windows_app_services.h"

namespace halvane {

// A remote host's window: a main window of its own over the rows of the host's connection
// stream, the ssh that carries it and the reconnect button of its link line. A second top-level
// window of the program, served by the same message loop; closing it ends neither the program
// nor asks anything.
class RemoteHostWindow {
 public:
  // `destination` was checked (DestinationProblem); `closed` runs once the window went, from its
  // own messages: it must not free the window there and then.
  RemoteHostWindow(const std::string& destination, Win32WindowSurface::RemoteOpener opener,
                   std::function<void(RemoteHostWindow&)> closed);
  ~RemoteHostWindow();
  RemoteHostWindow(const RemoteHostWindow&) = delete;
  RemoteHostWindow& operator=(const RemoteHostWindow&) = delete;

  // Creates the window, fills the empty list, shows it and starts ssh; false when the window
  // could not be made.
  bool Open(HINSTANCE instance);
  MainWindowController& Form() { return controller_; }
  MainWindow& Window() { return window_; }
  Win32RemoteLink& Link() { return link_; }

 private:
  RemoteRows rows_;
  WindowsAppServices services_;
  ShellSystemIcons systemIcons_;
  SystemImageListStore smallImages_;
  SystemImageListStore largeImages_;
  Win32WindowSurface surface_;
  MainWindowController controller_;
  MainWindow window_;
  Win32RemoteLink link_;
  std::function<void(RemoteHostWindow&)> closed_;
};

// The remote hosts' windows of the program, each freed once it closed. Its own message-only
// window frees them, outside their own messages.
class RemoteHostWindows {
 public:
  explicit RemoteHostWindows(HINSTANCE instance);
  ~RemoteHostWindows();
  RemoteHostWindows(const RemoteHostWindows&) = delete;
  RemoteHostWindows& operator=(const RemoteHostWindows&) = delete;

  // Opens a window for the destination; false, starting nothing, when it could be taken for
  // anything but a destination or the window could not be made.
  bool Open(const std::string& destination);
  // An opener for the "远程主机…" item of every window.
  Win32WindowSurface::RemoteOpener Opener();
  const std::list<std::unique_ptr<RemoteHostWindow>>& Windows() const { return windows_; }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Forget(RemoteHostWindow* window);

  HINSTANCE instance_;
  HWND messages_ = nullptr;
  std::list<std::unique_ptr<RemoteHostWindow>> windows_;
};

}  // namespace halvane
