/*
 * Keeps the process details dialog's texts, path, icon and further details, and passes what it
 * shows to a surface that the owner window creates. Every setter stores its value as given, then
 * sends the surface the VisibleText form, if a surface exists. With no surface, the controller
 * still records everything for its getters. Events run inside HandleEvent, which sends errors to
 * the owner window.
 */
#include "app/details_dialog_controller.h"

#include <exception>

#include "view/visible_text.h"

namespace halvane {

DetailsDialogController::DetailsDialogController(IMainWindowSurface& owner,
                                                 IDesktopActions& desktop)
    : owner_(owner), desktop_(desktop), surface_(owner.CreateDetailsDialogSurface(*this)) {}

// `field` keeps the raw caption, while the screen gets only the VisibleText form of it.
void DetailsDialogController::SetLabel(DetailsLabel label, std::string& field,
                                       const std::string& caption) {
  field = caption;
  if (surface_)
    surface_->SetLabelCaption(label, VisibleText(caption));
}

void DetailsDialogController::SetProgramName(const std::string& caption) {
  SetLabel(DetailsLabel::ProgramName, programName_, caption);
}
void DetailsDialogController::SetProgramDescription(const std::string& caption) {
  SetLabel(DetailsLabel::ProgramDescription, programDescription_, caption);
}
void DetailsDialogController::SetProcessId(const std::string& caption) {
  SetLabel(DetailsLabel::ProcessId, processId_, caption);
}
void DetailsDialogController::SetCompanyName(const std::string& caption) {
  SetLabel(DetailsLabel::CompanyName, companyName_, caption);
}

void DetailsDialogController::SetProgramPath(const std::string& text) {
  programPath_ = text;
  if (surface_)
    surface_->SetPathText(VisibleText(text));
}

// The stored lines stay raw. The shown copy has each text passed through VisibleText, and captions
// are left unchanged.
void DetailsDialogController::SetMoreDetails(std::vector<DetailsLine> lines) {
  moreDetails_ = std::move(lines);
  bool anyKnown = false;
  std::vector<DetailsLine> shown;
  for (const DetailsLine& line : moreDetails_) {
    // If every text is empty, the surface is never called, so the part for more details stays
    // absent.
    anyKnown = anyKnown || !line.text.empty();
    shown.push_back({line.caption, VisibleText(line.text)});
  }
  if (surface_ && anyKnown)
    surface_->SetMoreDetails(shown);
}

// The index is recorded even without a surface.
void DetailsDialogController::DrawIcon(int largeIconIndex) {
  iconIndex_ = largeIconIndex;
  if (surface_)
    surface_->DrawLargeIcon(largeIconIndex, kIconLeft, kIconTop);
}

void DetailsDialogController::ShowModal() {
  if (surface_)
    surface_->ShowModal();
}

// A std::exception shows its what() text. Anything else shows a fixed message, so no error from a
// handler leaves the event.
void DetailsDialogController::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    owner_.ShowError(error.what());
  } catch (...) {
    owner_.ShowError("Unknown error");
  }
}

// The link shows the file as the edit names it, whether or not it still exists.
void DetailsDialogController::OnLocateClicked() {
  desktop_.ShowInFileManager(programPath_);
}

// Without a surface there is nothing to close, and the call does nothing.
void DetailsDialogController::OnOkClicked() {
  if (surface_)
    surface_->Close();
}

// Closing, by okButton or the frame, frees the dialog.
void DetailsDialogController::OnClose(CloseAction& action) {
  action = CloseAction::Free;
}

}  // namespace halvane
