/*
 * Holds the process details dialog's texts, icon and extra lines, and forwards each one to an
 * optional screen surface. The constructor asks the owner to build that surface. Every setter
 * stores the text as given and sends the VisibleText form to the surface if there is one. The
 * dialog's events run through HandleEvent, which reports any exception through the owner instead
 * of letting it escape.
 */
#include "app/form_proc_info.h"

#include <exception>

#include "view/visible_text.h"

namespace halvane {

TFormProcInfo::TFormProcInfo(IMainWindowSurface& owner, IDesktopActions& desktop)
    : owner_(owner), desktop_(desktop), surface_(owner.CreateProcInfoSurface(*this)) {}

void TFormProcInfo::SetLabel(ProcInfoLabel label, std::string& field, const std::string& caption) {
  field = caption;
  // The surface may be null. The field is still set, so the getters work without a screen.
  if (surface_)
    surface_->SetLabelCaption(label, VisibleText(caption));
}

void TFormProcInfo::SetLabExeCaption(const std::string& caption) {
  SetLabel(ProcInfoLabel::LabExe, LabExe_, caption);
}
void TFormProcInfo::SetLabExeDesCaption(const std::string& caption) {
  SetLabel(ProcInfoLabel::LabExeDes, LabExeDes_, caption);
}
void TFormProcInfo::SetLabPIDCaption(const std::string& caption) {
  SetLabel(ProcInfoLabel::LabPID, LabPID_, caption);
}
void TFormProcInfo::SetLabcompCaption(const std::string& caption) {
  SetLabel(ProcInfoLabel::Labcomp, Labcomp_, caption);
}

void TFormProcInfo::SetEPathText(const std::string& text) {
  EPath_ = text;
  if (surface_)
    surface_->SetPathText(VisibleText(text));
}

void TFormProcInfo::SetMoreDetails(std::vector<ProcInfoLine> lines) {
  // All lines are kept, even empty ones. The surface gets them only when at least one text is
  // non-empty. For example, three lines with empty text leave the screen alone, but MoreDetails()
  // still returns all three.
  moreDetails_ = std::move(lines);
  bool anyKnown = false;
  std::vector<ProcInfoLine> shown;
  for (const ProcInfoLine& line : moreDetails_) {
    anyKnown = anyKnown || !line.text.empty();
    // Captions pass through as given; only the texts are made visible.
    shown.push_back({line.caption, VisibleText(line.text)});
  }
  if (surface_ && anyKnown)
    surface_->SetMoreDetails(shown);
}

void TFormProcInfo::DrawIcon(int largeIconIndex) {
  iconIndex_ = largeIconIndex;
  if (surface_)
    surface_->DrawLargeIcon(largeIconIndex, kIconLeft, kIconTop);
}

void TFormProcInfo::ShowModal() {
  if (surface_)
    surface_->ShowModal();
}

void TFormProcInfo::HandleEvent(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    owner_.ShowError(error.what());
  } catch (...) {
    owner_.ShowError("Unknown error");
  }
}

// The link shows the file as the edit names it, whether or not it still exists.
void TFormProcInfo::LabLocateClick() {
  // EPath_ is passed as stored, not in its VisibleText form.
  desktop_.ShowInFileManager(EPath_);
}

void TFormProcInfo::BTNOKClick() {
  if (surface_)
    surface_->Close();
}

// Closing, by BTNOK or the frame, frees the dialog.
void TFormProcInfo::FormClose(CloseAction& action) {
  // Free is set on every close, whatever action the caller passed in.
  action = CloseAction::Free;
}

}  // namespace halvane
