#pragma once
#include "app/window_surface.h"

namespace halvane {

class MainWindow;
class PixmapImageStore;

// The form's view of the screen, on the Qt window. Calls that come before the window is bound
// only change what the window will show once it exists: nothing.
class QtWindowSurface : public IMainWindowSurface {
 public:
  void Bind(MainWindow* window) { window_ = window; }
  // The 32 x 32 icons the details dialog draws from.
  void UseLargeImages(const PixmapImageStore* images) { largeImages_ = images; }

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
  void ShowAccessNote(const std::string& note, const std::string& explanation) override;
  std::unique_ptr<IDetailsDialogSurface> CreateDetailsDialogSurface(
      DetailsDialogController& dialog) override;
  void SetFilterCountText(const std::string& text) override;
  void ShowFilterProblems(const std::vector<FilterProblem>& problems) override;
  void FocusFilter() override;
  std::optional<ExportTarget> AskExportTarget() override;
  std::optional<std::string> AskRemoteDestination(const std::string& typed,
                                                  const std::string& problem) override;
  // Through the opener the program gave (none: nothing opens).
  void OpenRemoteWindow(const std::string& destination) override;
  void ShowLinkNote(const std::string& text, bool offerReconnect) override;
  using RemoteOpener = std::function<void(const std::string& destination)>;
  void SetRemoteOpener(RemoteOpener opener) { remoteOpener_ = std::move(opener); }
  // Queued to the application object, so it runs from the message loop of the GUI thread.
  void PostToGuiThread(std::function<void()> task) override;

 private:
  int RunBox(int icon, const std::string& text, int buttons, int preselected);

  MainWindow* window_ = nullptr;
  const PixmapImageStore* largeImages_ = nullptr;
  RemoteOpener remoteOpener_;
};

}  // namespace halvane
