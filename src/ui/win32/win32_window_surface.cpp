/*
 * Carries the application's requests to the bound MainWindow: counters, check marks, the timer,
 * placement, the list view's columns and repaints, filter problems and link notes. Each call tests
 * `window_` first, so calls made before Bind, or after Bind(nullptr), are dropped or give an empty
 * answer. Message boxes and the destination dialog still appear without a window, only without
 * that owner. PostToGuiThread reads only `postTarget_`, the atomic copy of the handle taken in
 * Bind, so Bind must follow the window's creation for posted tasks to arrive.
 */
#include "ui/win32/win32_window_surface.h"

#include "platform/windows/wide_text.h"
#include "ui/win32/destination_dialog.h"
#include "ui/win32/details_dialog.h"
#include "ui/win32/main_window.h"
#include "ui/win32/posted_tasks.h"

namespace halvane {
namespace {

// Question, Warning and Stop each map to their MessageBox icon flag; None, or any value the switch
// does not name, gives 0, which shows no icon.
UINT IconFlag(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Question:
      return MB_ICONQUESTION;
    case MessageIcon::Warning:
      return MB_ICONWARNING;
    case MessageIcon::Stop:
      return MB_ICONSTOP;
    case MessageIcon::None:
      break;
  }
  return 0;
}

// A modal box owned by the active window, with the application title as caption.
int ShowBox(MainWindow* window, const std::string& text, UINT flags) {
  // The active window of this thread comes first, so a box raised while another of the program's
  // windows is active is owned by that window. With no active window it falls back to the main
  // window, and with neither the box has no owner.
  HWND owner = GetActiveWindow();
  if (owner == nullptr && window != nullptr)
    owner = window->Handle();
  return MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(kMessageCaption).c_str(), flags);
}

}  // namespace

void Win32WindowSurface::Bind(MainWindow* window) {
  window_ = window;
  // The handle is read once, here, and stored atomically because PostToGuiThread may read it on
  // another thread while Bind runs on the GUI thread. Binding a window that has no handle yet
  // stores null.
  postTarget_.store(window != nullptr ? window->Handle() : nullptr);
}

void Win32WindowSurface::SetAppCountText(const std::string& text) {
  if (window_)
    window_->SetCountText(MainWindow::kProgramCounterId, text);
}

void Win32WindowSurface::SetFilterCountText(const std::string& text) {
  if (window_)
    window_->SetCountText(MainWindow::kFilterCounterId, text);
}

void Win32WindowSurface::ShowFilterProblems(const std::vector<FilterProblem>& problems) {
  if (window_)
    window_->ShowFilterProblems(problems);
}

void Win32WindowSurface::FocusFilter() {
  if (window_)
    window_->FocusFilter();
}

std::optional<ExportTarget> Win32WindowSurface::AskExportTarget() {
  // Unbound, no dialog is shown and the answer is empty.
  return window_ ? window_->AskExportTarget() : std::nullopt;
}

std::optional<std::string> Win32WindowSurface::AskRemoteDestination(const std::string& typed,
                                                                    const std::string& problem) {
  // Unlike the other calls, this one shows its dialog even when unbound; it then has no owner.
  return AskDestination(window_ != nullptr ? window_->Handle() : nullptr, typed, problem);
}

void Win32WindowSurface::OpenRemoteWindow(const std::string& destination) {
  // Without an opener the request is ignored.
  if (remoteOpener_)
    remoteOpener_(destination);
}

void Win32WindowSurface::ShowLinkNote(const std::string& text, bool offerReconnect) {
  if (window_)
    window_->ShowLinkNote(text, offerReconnect);
}

void Win32WindowSurface::SetNetCountText(const std::string& text) {
  if (window_)
    window_->SetCountText(MainWindow::kConnectionCounterId, text);
}

void Win32WindowSurface::ShowChecked(OptionBox box, bool checked) {
  if (window_)
    window_->ShowChecked(box, checked);
}

void Win32WindowSurface::SetRefreshEnabled(bool enabled) {
  if (window_)
    window_->SetRefreshEnabled(enabled);
}

void Win32WindowSurface::StartTimer(int intervalMs) {
  if (window_)
    window_->StartTimer(intervalMs);
}

void Win32WindowSurface::StopTimer() {
  if (window_)
    window_->StopTimer();
}

void Win32WindowSurface::SetTopmost(bool topmost) {
  if (window_)
    window_->SetTopmost(topmost);
}

std::optional<WindowPlace> Win32WindowSurface::CurrentPlace() {
  // A bound window whose handle is null gives no placement, just as an unbound one does.
  if (window_ == nullptr || window_->Handle() == nullptr)
    return std::nullopt;
  return window_->CurrentPlace();
}

void Win32WindowSurface::RestorePlace(const WindowPlace& place) {
  if (window_ && window_->Handle() != nullptr)
    window_->RestorePlace(place);
}

void Win32WindowSurface::SetColumnVisible(int column, bool visible) {
  // Column changes go to the window's view model, not to the window itself.
  if (window_)
    window_->ViewModel().SetColumnVisible(column, visible);
}

void Win32WindowSurface::SetColumnWidth(int column, int width) {
  if (window_)
    window_->ViewModel().SetColumnWidth(column, width);
}

void Win32WindowSurface::ViewChanged() {
  // Rebuilds the view from the model, whereas CellsChanged below only repaints.
  if (window_)
    window_->ViewModel().SyncFromModel();
}

void Win32WindowSurface::CellsChanged() {
  // A null rectangle marks the whole list for repainting, and FALSE leaves its background
  // unerased; rows and columns are not rebuilt.
  if (window_)
    InvalidateRect(window_->ViewModel().Handle(), nullptr, FALSE);
}

void Win32WindowSurface::FocusView() {
  if (window_)
    SetFocus(window_->ViewModel().Handle());
}

void Win32WindowSurface::ShowMessage(const std::string& text) {
  ShowBox(window_, text, MB_OK);
}

bool Win32WindowSurface::AskYesNo(const std::string& text, MessageIcon icon, bool defaultNo) {
  // With `defaultNo` the second button, No, is the default, so Enter answers No.
  const UINT flags = MB_YESNO | IconFlag(icon) | (defaultNo ? MB_DEFBUTTON2 : MB_DEFBUTTON1);
  // Any result other than IDYES, including IDNO or a failed box (0), counts as no.
  return ShowBox(window_, text, flags) == IDYES;
}

void Win32WindowSurface::ShowError(const std::string& text) {
  ShowBox(window_, text, MB_OK | MB_ICONSTOP);
}

std::unique_ptr<IDetailsDialogSurface> Win32WindowSurface::CreateDetailsDialogSurface(
    DetailsDialogController& dialog) {
  if (window_ == nullptr)
    return nullptr;
  // The dialog receives the window's handle as owner, its scale and its large image list as they
  // are at this call.
  return std::make_unique<DetailsDialog>(dialog, window_->Handle(), window_->Scale(),
                                         window_->LargeImages());
}

void Win32WindowSurface::PostToGuiThread(std::function<void()> task) {
  // The task is moved into PostTask with the window's own message number, which the window handles
  // by running it.
  PostTask(postTarget_.load(), MainWindow::kRunPostedTask, std::move(task));
}

}  // namespace halvane
