/*
 * RemoteWindow joins a main window assembly over its own RemoteRows with the RemoteLink that fills
 * those rows. RemoteWindows owns the open windows in a list, creates one per accepted destination
 * and destroys it from the event loop once it has closed. Every window gets the same opener, so
 * its remote item adds another window to the same list.
 */
#include "ui/qt/remote_window.h"
#include "text/ui_text.h"

#include <QTimer>

#include "app/remote_texts.h"
#include "app/ssh_destination.h"

namespace halvane {

RemoteWindow::RemoteWindow(const std::string& destination, QtWindowSurface::RemoteOpener opener)
    : assembly_(RowOrigin{&rows_, destination}), link_(destination, rows_, assembly_.Form()) {
  assembly_.Surface().SetRemoteOpener(std::move(opener));
  MainWindow& window = assembly_.Window();
  connect(window.PLink->reconnectButton, &QAbstractButton::clicked, this,
          [this] { link_.Start(); });
  connect(&window, &MainWindow::Closed, this, [this] {
    // The link stops before Closed, which schedules this window's destruction.
    link_.Stop();
    emit Closed();
  });
  DisableLocalCommands();
}

RemoteWindow::~RemoteWindow() {
  link_.Stop();
}

// The end-process button acts on this machine; the row menu says the same for its items.
void RemoteWindow::DisableLocalCommands() {
  QAbstractButton* endProcess = assembly_.Window().bottomPanel->endProcessButton;
  endProcess->setEnabled(false);
  endProcess->setToolTip(QString::fromUtf8(Tr(kRemoteRowCommandNote)));
}

void RemoteWindow::Open(int cascade) {
  // Prepared before show() and before the link starts sending rows.
  assembly_.Form().OnCreate();
  MainWindow& window = assembly_.Window();
  window.CentreOnScreen();
  window.Cascade(cascade);
  window.show();
  link_.Start();
}

bool RemoteWindows::Open(const std::string& destination) {
  // Rejected before any window, list entry or process is created.
  if (DestinationProblem(destination))
    return false;
  windows_.push_back(std::make_unique<RemoteWindow>(destination, Opener()));
  RemoteWindow* window = windows_.back().get();
  connect(window, &RemoteWindow::Closed, this, [this, window] {
    // Not while the window's own close event runs: from the message loop.
    QTimer::singleShot(0, this, [this, window] { Forget(window); });
  });
  // The window's position in the list, e.g. 3 when two are already open.
  window->Open(static_cast<int>(windows_.size()));
  return true;
}

QtWindowSurface::RemoteOpener RemoteWindows::Opener() {
  // Captures this, so the opener is valid only while this collection lives.
  return [this](const std::string& destination) { Open(destination); };
}

void RemoteWindows::Forget(RemoteWindow* window) {
  // Erasing the unique_ptr destroys the window, whose destructor stops its link; an unknown
  // pointer removes nothing.
  windows_.remove_if(
      [window](const std::unique_ptr<RemoteWindow>& w) { return w.get() == window; });
}

}  // namespace halvane
