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

void MainWindowController::OnAuthoriseClicked() {
  if (!services_.HasFullView() && !refresh_.Closed())
    RequestFullView();
}

// Said once, beside the filter, from the answer until the rights are there: also when a helper
// that gave them ends later. The explanation says why the last request gave none, where known.
void MainWindowController::UpdateAccessNote() {
  if (!fullViewDecided_)
    return;
  const bool show = !services_.HasFullView();
  std::string explanation;
  if (show) {
    explanation = Tr(kOwnViewExplanation);
    if (const std::string problem = services_.FullViewProblem(); !problem.empty())
      explanation += "\n" + problem;
  }
  if (show == counters_.accessNoteShown && explanation == counters_.accessExplanation)
    return;
  counters_.accessNoteShown = show;
  counters_.accessExplanation = explanation;
  surface_.ShowAccessNote(show ? Tr(kOwnViewNote) : "", explanation);
}

}  // namespace halvane
