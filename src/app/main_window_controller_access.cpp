#include "app/access_note_texts.h"
#include "app/main_window_controller.h"
#include "text/ui_text.h"

namespace halvane {

// The rights to see every account's processes are asked for once the window is filled, so the
// window is usable while the user answers; the list fills in the other accounts' programs with
// the refresh that follows the answer.

void MainWindowController::RequestFullView() {
  if (services_.HasFullView())
    return;
  const Liveness::Ticket ticket = liveness_.Watch();
  IMainWindowSurface* const surface = &surface_;
  services_.ObtainFullView([this, ticket, surface](bool obtained) {
    surface->PostToGuiThread(
        Liveness::WhileAlive(ticket, [this, obtained] { FullViewDecided(obtained); }));
  });
}

void MainWindowController::FullViewDecided(bool obtained) {
  if (refresh_.Closed())
    return;
  fullViewDecided_ = true;
  UpdateAccessNote();
  if (obtained)
    HandleEvent([this] { OnRefreshClicked(); });
}

// Said once, in the top panel, from the answer until the rights are there: also when a helper
// that gave them ends later.
void MainWindowController::UpdateAccessNote() {
  if (!fullViewDecided_)
    return;
  const bool show = !services_.HasFullView();
  if (show == counters_.accessNoteShown)
    return;
  counters_.accessNoteShown = show;
  surface_.ShowAccessNote(show ? Tr(kOwnViewNote) : "", show ? Tr(kOwnViewExplanation) : "");
}

}  // namespace halvane
