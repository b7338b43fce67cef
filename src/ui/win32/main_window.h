#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/button_glyph.h"
#include "app/layout_rect.h"
#include "app/main_window_controller.h"
#include "app/main_window_layout.h"
#include "app/window_place.h"
#include "ui/win32/connection_list_view.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/row_menu_popup.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/styled_button.h"
#include "ui/win32/window_fonts.h"
#include "ui/win32/windows_app_services.h"

namespace halvane {

// FormNetrova: the top panel with the counter sentence and the three link buttons, the
// connection view filling the middle and the bottom panel with the options and the command
// buttons. Every event of its controls goes to the form's handler through HandleEvent.
class MainWindow {
 public:
  static constexpr const wchar_t* kClassName = L"MainWindowController";
  static constexpr UINT_PTR kRefreshTimer = 1;
  // Work posted from other threads (PostTask); the window runs it on its own thread.
  static constexpr UINT kRunPostedTask = WM_APP + 1;
  // The bottom panel's buttons keep fixed places that reach almost to the design width's right
  // edge: the window is never narrower than it opens, so that none of them is cut.
  static constexpr int kMinimumClientWidth = kMainClientWidth;
  static_assert(kEndProButton.place.left + kEndProButton.place.width <= kMinimumClientWidth);

  // The controls, by ID.
  enum ControlId : int {
    kTopPanelId = 100,
    kBottomPanelId,
    kConnectionView,
    kSentenceStartId,
    kProgramCounterId,
    kSentenceMiddleId,
    kConnectionCounterId,
    kSentenceEndId,
    kHelpButtonId,
    kHomePageButtonId,
    kUpdateButtonId,
    kRefreshButtonId,
    kEndProcessButtonId,
    kShowLocalBoxId,
    kAutoRefreshBoxId,
    kAlwaysTopBoxId,
    kShowInfoBoxId,
    kEmailLabelId,
    kMailLinkId,
    kOptionsButtonId,
    kFilterCounterId,
    kFilterBoxId,
    kLinkBarId,  // a remote host's window: the line about its link
    kLinkNoteId,
    kReconnectButtonId,
  };
  // The commands of the window's shortcut keys, wherever the keyboard is in it.
  enum ShortcutId : int {
    kRefreshKeyId = 500,  // F5
    kFilterKeyId,         // Ctrl+F
    kCopyKeyId,           // Ctrl+C
  };

  MainWindow(MainWindowController& form, WindowsAppServices& services,
             const SystemImageListStore& smallImages, const SystemImageListStore& largeImages,
             const DpiScale& scale);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  static bool RegisterClass(HINSTANCE instance, HICON bigIcon, HICON smallIcon);
  // Creates the window and its controls, not yet shown, stay-on-top, centred on the desktop.
  bool Create(HINSTANCE instance);
  HWND Handle() const { return window_; }
  // The window behind a top-level handle of this class, or null.
  static MainWindow* Owning(HWND window);
  // The window's shortcut keys, then Tab navigation between the controls; true when the
  // message was used for either.
  bool NavigationMessage(MSG& message);
  // The same for whichever main window `message` is for, this machine's or a remote host's: what
  // the program's message loop does before it dispatches a message.
  static bool PreTranslate(MSG& message);

  // What the surface changes.
  void SetCountText(int labelId, const std::string& text);
  // The filter box (main_window_filter.cpp).
  void ShowFilterProblems(const std::vector<FilterProblem>& problems);
  void FocusFilter();
  std::optional<ExportTarget> AskExportTarget();
  void ShowChecked(OptionBox box, bool checked);
  // The "选项" menu below its button; a chosen item goes to the form.
  void PopUpOptionsMenu();
  void SetRefreshEnabled(bool enabled);
  void StartTimer(int intervalMs);
  void StopTimer();
  void SetTopmost(bool topmost);
  // The window's outer place as it closes, and the place kept from the last run
  // (main_window_place.cpp); ShowCommand then says whether it opens maximised.
  WindowPlace CurrentPlace() const;
  void RestorePlace(const WindowPlace& place);
  int ShowCommand() const { return showMaximised_ ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL; }
  ConnectionListView& ViewModel() { return vts_; }
  // What the process details dialog takes from its owner.
  const DpiScale& Scale() const { return scale_; }
  const SystemImageListStore& LargeImages() const { return largeImages_; }
  HWND Control(int id) const { return GetDlgItem(Panel(id), id); }

  // What a remote host's window adds (main_window_remote.cpp).
  // The line below the top panel about the link, with the reconnect button when offered; an
  // empty text hides both.
  void ShowLinkNote(const std::string& text, bool offerReconnect);
  void OnReconnect(std::function<void()> reconnect) { reconnect_ = std::move(reconnect); }
  // The window no longer ends the program when it goes: `destroyed` runs instead.
  void OnDestroyed(std::function<void()> destroyed) { destroyed_ = std::move(destroyed); }
  // The end-process button acts on this machine: disabled.
  void DisableLocalCommands();
  // Runs `task` on the window's thread after `delayMs`, unless the window is gone by then.
  void RunAfter(int delayMs, std::function<void()> task);

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // Controls (main_window_controls.cpp)
  void CreateControls();
  HWND AddLabel(HWND panel, int id, const char* text, HFONT font);
  HWND AddTextButton(HWND panel, int id, const char* text);
  HWND AddButton(HWND panel, int id, const char* text, ButtonGlyph glyph);
  struct GlyphButton {
    std::unique_ptr<StyledButton> button;
    ButtonGlyph glyph;
  };
  // The button's picture at the window's scale; the glyph's previous picture goes.
  void RenderGlyph(const GlyphButton& entry);
  bool DrawGlyphButton(const DRAWITEMSTRUCT& item) const;
  int FocusedGlyphButton() const;
  void AddOptionBox(OptionBox box);
  void Place(int id, const LayoutRect& place);
  void Layout();
  void LayoutSentence();
  HWND Panel(int id) const;
  LRESULT ControlColour(HDC dc, HWND control);
  void CreateFilterBox();
  void FilterTextChanged();
  static LRESULT CALLBACK FilterBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR, DWORD_PTR self);

  void OnCommand(int id, int code);
  bool OnShortcut(int id);
  bool ExplainUnendableProcess();
  bool RowCommand(int id);
  LRESULT OnNotify(NMHDR* header);
  void OnClose();
  bool AskToClose();
  void FollowColourChange();
  void LimitTrackSize(MINMAXINFO& limits) const;
  // The window's resolution (main_window_dpi.cpp).
  void AdoptWindowDpi();
  void FollowDpiChange(int dpi, const RECT& suggested);
  void Rescale(const DpiScale& scale);
  void KeepFocusAcrossActivation(WORD state);
  void CreateLinkBar();
  void LayoutLinkBar(LayoutRect& view);
  bool RunLaterTask(UINT_PTR timer);

  MainWindowController& controller_;
  WindowsAppServices& services_;
  const SystemImageListStore& smallImages_;
  const SystemImageListStore& largeImages_;
  DpiScale scale_;  // of the monitor the window is on
  WindowFonts fonts_;
  RowMenuPopup menu_;
  ConnectionListView vts_;
  HWND window_ = nullptr;
  bool showMaximised_ = false;  // the kept place was maximised
  HACCEL shortcuts_ = nullptr;
  HWND top_ = nullptr;
  HWND bottom_ = nullptr;
  std::array<HIMAGELIST, 5> glyphs_{};  // by ButtonGlyph, owned here
  std::vector<GlyphButton> glyphButtons_;
  bool filterHasProblems_ = false;
  HWND lastFocus_ = nullptr;  // the control that had the keyboard when the window was left
  HWND link_ = nullptr;       // PLink, made when there is first something to say
  std::function<void()> reconnect_;
  std::function<void()> destroyed_;
  std::map<UINT_PTR, std::function<void()>> later_;  // by their timers
  UINT_PTR nextLaterTimer_ = kRefreshTimer + 1;
};

// The file the save dialog chose, as Windows programs read it: a CSV file starts with the UTF-8
// byte order mark, without which a spreadsheet reads it in the ANSI code page.
ExportTarget WindowsExportTarget(const std::string& path, ExportFormat format);

}  // namespace halvane
