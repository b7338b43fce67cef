#pragma once
#include <windows.h>

#include <atomic>
#include <functional>

#include "app/window_surface.h"

namespace halvane {

class MainWindow;

// The form's view of the screen, on the Win32 window. Calls that come before the window is
// bound change nothing.
class Win32WindowSurface : public IMainWindowSurface {
 public:
  // Binds the window once it exists; null unbinds it before it goes.
  void Bind(MainWindow* window);

  void SetAppCountText(const std::string& text) override;
  void SetNetCountText(const std::string& text) override;
  void ShowChecked(OptionBox box, bool checked) override;
  void SetRefreshEnabled(bool enabled) override;
  void StartTimer(int intervalMs) override;
  void StopTimer() override;
  void SetTopmost(bool topmost) override;
  std::optional<WindowPlace> CurrentPlace() override;
  void RestorePlace(const WindowPlace& place) override;
  void SetColumnVisible(int column, bool visible) override;
  void SetColumnWidth(int column, int width) override;
  void ViewChanged() override;
  void CellsChanged() override;
  void FocusView() override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text, MessageIcon icon, bool defaultNo) override;
  void ShowError(const std::string& text) override;
  // A DetailsDialog owned by the main window; null before the window is bound.
  std::unique_ptr<IDetailsDialogSurface> CreateDetailsDialogSurface(
      DetailsDialogController& dialog) override;
  void SetFilterCountText(const std::string& text) override;
  void ShowFilterProblems(const std::vector<FilterProblem>& problems) override;
  void FocusFilter() override;
  std::optional<ExportTarget> AskExportTarget() override;
  // A small modal dialog owned by the window (destination_dialog.h).
  std::optional<std::string> AskRemoteDestination(const std::string& typed,
                                                  const std::string& problem) override;
  // Hands the destination to the opener of the program's remote windows, if one was given.
  void OpenRemoteWindow(const std::string& destination) override;
  using RemoteOpener = std::function<void(const std::string& destination)>;
  void SetRemoteOpener(RemoteOpener opener) { remoteOpener_ = std::move(opener); }
  void ShowLinkNote(const std::string& text, bool offerReconnect) override;
  // From any thread: posted to the main window, which runs it between two messages (also inside
  // a dialog's or a menu's loop). Without a bound window the task is dropped.
  void PostToGuiThread(std::function<void()> task) override;

 private:
  MainWindow* window_ = nullptr;
  std::atomic<HWND> postTarget_{nullptr};  // read by other threads
  RemoteOpener remoteOpener_;
};

}  // namespace halvane
