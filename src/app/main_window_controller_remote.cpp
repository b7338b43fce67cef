#include "app/main_window_controller.h"
#include "app/main_window_layout.h"
#include "app/ssh_destination.h"
#include "text/ui_text.h"

namespace halvane {

// A remote host's window: the same window over the rows of the host's connection stream.

// A destination that could be misread asks again, with what was typed and why it was refused,
// so the typing is not lost.
void MainWindowController::RemoteHostClick() {
  std::string typed;
  std::string problem;
  while (const std::optional<std::string> destination =
             surface_.AskRemoteDestination(typed, problem)) {
    if (const std::optional<std::string> refused = DestinationProblem(*destination)) {
      typed = *destination;
      problem = *refused;
      continue;
    }
    return surface_.OpenRemoteWindow(*destination);
  }
}

void MainWindowController::LinkChanged(LinkState state, const std::string& detail) {
  const LinkNote note = LinkNoteFor(state, origin_.host, detail);
  surface_.ShowLinkNote(note.text, note.offerReconnect);
}

std::string MainWindowController::Caption() const {
  return origin_.Remote() ? MainCaptionFor(origin_.host) : Tr(kMainCaption);
}

}  // namespace halvane
