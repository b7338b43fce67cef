#include "app/form_netrova.h"
#include "app/main_window_layout.h"
#include "app/ssh_destination.h"
#include "snapshot/ui_text.h"

namespace halvane {

// A remote host's window: the same window over the rows of the host's connection stream.

void TFormNetrova::RemoteHostClick() {
  const std::optional<std::string> destination = surface_.AskRemoteDestination();
  if (!destination)
    return;
  if (const std::optional<std::string> problem = DestinationProblem(*destination)) {
    surface_.ShowMessage(*problem);
    return;
  }
  surface_.OpenRemoteWindow(*destination);
}

void TFormNetrova::LinkChanged(LinkState state, const std::string& detail) {
  const LinkNote note = LinkNoteFor(state, origin_.host, detail);
  surface_.ShowLinkNote(note.text, note.offerReconnect);
}

std::string TFormNetrova::Caption() const {
  return origin_.Remote() ? MainCaptionFor(origin_.host) : Tr(kMainCaption);
}

}  // namespace halvane
