#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/details_dialog_surface.h"
#include "app/export_file.h"
#include "app/view_filter.h"
#include "app/window_place.h"

namespace halvane {

// The window's options: the four check boxes of the bottom panel, by their Tag, then the options
// of the "选项" menu.
enum class OptionBox {
  ShowLocal = 1,
  AutoRefresh = 2,
  AlwaysTop = 3,
  ShowInfo = 4,
  ShowIpv6 = 5,
  Highlight = 6,
  ResolveNames = 7,
};

enum class MessageIcon { None, Question, Warning, Stop };

// The keys of the connection view beside its own: F5, Ctrl+C, Delete and Enter.
enum class ViewKey { Refresh, CopyReport, EndProcess, Details, Filter, CloseConnection };

// The caption of every message box the main window shows.
inline constexpr const char* kMessageCaption = "Halvane";

class DetailsDialogController;

// What the main window's handlers need of the screen. The front end implements it; tests fake it.
// The view's rows, sort state and menu state live in the toolkit-neutral model; the front end
// draws from it after ViewChanged.
class IMainWindowSurface {
 public:
  virtual ~IMainWindowSurface() = default;
  virtual void SetAppCountText(const std::string& text) = 0;  // programCounter
  virtual void SetNetCountText(const std::string& text) = 0;  // connectionCounter
  virtual void ShowChecked(OptionBox box, bool checked) = 0;  // mirrors the model's state
  virtual void SetRefreshEnabled(bool enabled) = 0;           // refreshButton
  // refreshTimer: start begins a new interval of `intervalMs`.
  virtual void StartTimer(int intervalMs) = 0;
  virtual void StopTimer() = 0;
  // Enters or leaves the topmost group, keeping place and size.
  virtual void SetTopmost(bool topmost) = 0;
  // The window's place as it closes, to be kept; none where the front end keeps none.
  virtual std::optional<WindowPlace> CurrentPlace() { return std::nullopt; }
  // Opens the window at a kept place, brought onto the screens as they are now (PlaceOnScreens).
  virtual void RestorePlace(const WindowPlace& place) {}
  virtual void SetColumnVisible(int column, bool visible) = 0;
  // The width the user gave the column, from the settings file.
  virtual void SetColumnWidth(int column, int width) = 0;
  // Rows, order, selection or focus changed: repaint the view.
  virtual void ViewChanged() = 0;
  // Only texts of cells changed, the rows and their order stay: a repaint is enough.
  virtual void CellsChanged() { ViewChanged(); }
  virtual void FocusView() = 0;
  // The framework's simple message box: the text, one OK button, caption kMessageCaption.
  virtual void ShowMessage(const std::string& text) = 0;
  // A question with Yes and No; `defaultNo` preselects No. True for Yes.
  virtual bool AskYesNo(const std::string& text, MessageIcon icon, bool defaultNo) = 0;
  // The default error box: the error's message, caption kMessageCaption, a stop icon, OK.
  virtual void ShowError(const std::string& text) = 0;
  // The screen of a new process details dialog owned by the main window; its events go to
  // `dialog`. Null where the front end has no such dialog: the details are then not shown.
  virtual std::unique_ptr<IDetailsDialogSurface> CreateDetailsDialogSurface(
      DetailsDialogController& dialog) {
    return nullptr;
  }
  // A short note beside the counter sentence, with a longer explanation when the pointer rests
  // on it; an empty note hides it.
  virtual void ShowAccessNote(const std::string& note, const std::string& explanation) {}
  // The sentence's addition while a filter is active ("（筛出N个）"); empty hides it.
  virtual void SetFilterCountText(const std::string& text) {}
  // The terms of the filter box that mean nothing, to be marked there (none: no mark).
  virtual void ShowFilterProblems(const std::vector<FilterProblem>& problems) {}
  // Ctrl+F: the filter box takes the keyboard focus, its text selected.
  virtual void FocusFilter() {}
  // The platform's save dialog for "导出…": the file and the format chosen, or none.
  virtual std::optional<ExportTarget> AskExportTarget() { return std::nullopt; }
  // "远程主机…": the SSH destination the user typed, or none when the user gave up.
  virtual std::optional<std::string> AskRemoteDestination(const std::string& typed,
                                                          const std::string& problem) {
    return std::nullopt;
  }
  // Opens a window of its own for the remote host at `destination` (already checked).
  virtual void OpenRemoteWindow(const std::string& destination) {}
  // The line of a remote host's window about its link; an empty text hides it, and with it the
  // offer to reconnect.
  virtual void ShowLinkNote(const std::string& text, bool offerReconnect) {}
  // Called from any thread: runs `task` on the GUI thread, later, between two window messages.
  // The default runs it at once, on the calling thread; that serves only a form whose refresh
  // reads its tables on the GUI thread (an InlineRunner).
  virtual void PostToGuiThread(std::function<void()> task) { task(); }
};

}  // namespace halvane
