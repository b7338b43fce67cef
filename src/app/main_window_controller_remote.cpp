#include "app/main_window_controller.h"
#include "app/main_window_layout.h"
#include "app/ssh_destination.h"
#include "text/ui_text.h"

namespace halvane {

// A remote host's window: the same window over the rows of the host's connection stream.

void MainWindowController::RemoteHostClick() {
  const std::optional<std::string> destination = surface_.AskRemoteDestination();
  if (!destination)
    return;
  if (const std::optional<std::string> problem = DestinationProblem(*destination)) {
    surface_.ShowMessage(*problem);
    return;
  }
  surface_.OpenRemoteWindow(*destination);
}

void MainWindowController::LinkChanged(LinkState state, const std::string& detail) {
  const LinkNote note = LinkNoteFor(state, origin_.host, detail);
  surface_.ShowLinkNote(note.text, note.offerReconnect);
}

std::string MainWindowController::Caption() const {
  return origin_.Remote() ? MainCaptionFor(origin_.host) : Tr(kMainCaption);
}

}  // namespace halvane
