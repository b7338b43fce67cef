/*
 * Hosts the main window of the connection monitor and turns its Win32 messages into calls on the
 * form's controller. Proc finds the MainWindow through the pointer stored in GWLP_USERDATA at
 * WM_NCCREATE, and OnMessage routes each message. Commands go through OnCommand to OnShortcut,
 * RowCommand or the button switch, and most controller work is wrapped in HandleEvent. The other
 * direction, from controller to window, is the surface methods at the end: counts, check marks,
 * the timer and topmost. Create must follow RegisterClass, and the program's loop should pass
 * messages through PreTranslate so shortcuts and Tab navigation work.
 */
#include "ui/win32/main_window.h"

#include <windowsx.h>

#include "app/main_window_layout.h"
#include "app/remote_texts.h"
#include "app/window_options.h"
#include "platform/windows/wide_text.h"
#include "text/ui_text.h"
#include "ui/win32/colour_scheme.h"
#include "ui/win32/posted_tasks.h"
#include "ui/win32/window_frame.h"

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace halvane {

// fonts_ and menu_ are declared before vts_, so both already exist when the view receives
// references to them. vts_ gets the member scale_, which is initialised earlier in the same list.
MainWindow::MainWindow(MainWindowController& form, WindowsAppServices& services,
                       const SystemImageListStore& smallImages,
                       const SystemImageListStore& largeImages, const DpiScale& scale)
    : controller_(form),
      services_(services),
      smallImages_(smallImages),
      largeImages_(largeImages),
      scale_(scale),
      fonts_(scale),
      vts_(form, smallImages, menu_, fonts_, scale_) {}

// Clearing the user data first makes Proc send the messages of this destruction to DefWindowProcW.
// WM_DESTROY then neither calls the controller nor posts a quit message for an object being torn
// down.
MainWindow::~MainWindow() {
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  for (HIMAGELIST glyph : glyphs_) {
    if (glyph != nullptr)
      ImageList_Destroy(glyph);
  }
  if (shortcuts_ != nullptr)
    DestroyAcceleratorTable(shortcuts_);
}

// No window extra bytes are asked for; the object pointer lives in GWLP_USERDATA instead. False
// when registration fails, for example when the class is already registered.
bool MainWindow::RegisterClass(HINSTANCE instance, HICON bigIcon, HICON smallIcon) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpfnWndProc = Proc;
  type.hInstance = instance;
  type.hIcon = bigIcon;
  type.hIconSm = smallIcon;
  type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  type.lpszClassName = kClassName;
  return RegisterClassExW(&type) != 0;
}

// Passing `this` as the create parameter lets Proc bind the object at WM_NCCREATE, before
// WM_CREATE builds the controls.
bool MainWindow::Create(HINSTANCE instance) {
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  constexpr DWORD kExStyle = WS_EX_TOPMOST | WS_EX_CONTROLPARENT;
  RECT frame{0, 0, scale_(kMainClientWidth), scale_(kMainClientHeight)};
  // This turns the wanted client size into the outer size for these styles; there is no menu bar,
  // hence FALSE.
  AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  // Centred on the desktop's work area when it first opens, and no larger than it.
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // For example, a work area 1920 wide from x=0 and a window 1000 wide gives left = (1920 - 1000)
  // / 2 = 460. A window wider than the area gives a negative offset, which FitToWorkArea receives.
  const int left = work.left + ((work.right - work.left) - width) / 2;
  const int top = work.top + ((work.bottom - work.top) - height) / 2;
  const RECT place = FitToWorkArea(RECT{left, top, left + width, top + height}, work);
  window_ = CreateWindowExW(kExStyle, kClassName, Utf8ToWide(controller_.Caption()).c_str(), kStyle,
                            place.left, place.top, place.right - place.left,
                            place.bottom - place.top, nullptr, nullptr, instance, this);
  // The accelerator IDs arrive as WM_COMMAND with notification code 1, which OnCommand sends to
  // OnShortcut. The table is built even when window creation fails, and the destructor frees it.
  ACCEL keys[] = {{FVIRTKEY, VK_F5, kRefreshKeyId},
                  {FVIRTKEY | FCONTROL, 'F', kFilterKeyId},
                  {FVIRTKEY | FCONTROL, 'C', kCopyKeyId}};
  shortcuts_ = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
  return window_ != nullptr;
}

// Checking the root's class name keeps the user data of other programs' or dialogs' windows from
// being read as a MainWindow. A name longer than the 32-character buffer is truncated and never
// matches.
MainWindow* MainWindow::Owning(HWND window) {
  const HWND root = window != nullptr ? GetAncestor(window, GA_ROOT) : nullptr;
  wchar_t type[32] = {};
  if (root == nullptr || GetClassNameW(root, type, static_cast<int>(std::size(type))) == 0 ||
      std::wstring_view(type) != kClassName)
    return nullptr;
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

bool MainWindow::NavigationMessage(MSG& message) {
  if (window_ == nullptr)
    return false;
  // Shortcuts are tried first, so F5 and Ctrl+F/C become commands before the dialog manager can
  // take them as navigation keys.
  if (shortcuts_ != nullptr && TranslateAcceleratorW(window_, shortcuts_, &message))
    return true;
  // WS_EX_CONTROLPARENT on the window and panels lets Tab reach controls inside the panels; Enter
  // arrives as IDOK.
  return IsDialogMessageW(window_, &message);
}

bool MainWindow::PreTranslate(MSG& message) {
  MainWindow* window = Owning(message.hwnd);
  return window != nullptr && window->NavigationMessage(message);
}

LRESULT CALLBACK MainWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages sent before WM_NCCREATE (such as WM_GETMINMAXINFO) find no pointer and go to
  // DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr)
    return DefWindowProcW(window, message, wParam, lParam);
  return self->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      // The DPI is taken before the controls are made, so they are created at the monitor's scale
      // rather than rescaled afterwards.
      AdoptWindowDpi();
      CreateControls();
      return 0;
    case WM_SIZE:
      // Layout returns at once until the panels exist, so sizes sent during creation do nothing.
      Layout();
      return 0;
    case WM_GETMINMAXINFO:
      LimitTrackSize(*reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
      FollowColourChange();
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_DPICHANGED:
      FollowDpiChange(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_ACTIVATE:
      // The high word is nonzero while the window is minimized; only the low word's activation
      // state is passed on.
      if (HIWORD(wParam) == 0)  // not while minimized
        KeepFocusAcrossActivation(LOWORD(wParam));
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_DRAWITEM:
      // Only the glyph buttons are owner-drawn here; FALSE leaves any other item to default
      // handling.
      return DrawGlyphButton(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)) ? TRUE : FALSE;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
      return ControlColour(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CONTEXTMENU:
      // Only the menu key comes here; a right click opens the menu on the button's release.
      if (reinterpret_cast<HWND>(wParam) == vts_.Handle() && GET_X_LPARAM(lParam) == -1 &&
          GET_Y_LPARAM(lParam) == -1)
        vts_.OnContextMenu(lParam);
      return 0;
    case WM_TIMER:
      // The refresh timer is ID 1. Any other ID goes to RunLaterTask, whose timers are numbered
      // from kRefreshTimer + 1.
      if (wParam == kRefreshTimer)
        controller_.HandleEvent([this] { controller_.OnRefreshTimer(); });
      else
        RunLaterTask(wParam);
      return 0;
    case kRunPostedTask:
      // The posted message carries its task in lParam, and RunPostedTask runs it inside
      // HandleEvent on this thread.
      controller_.HandleEvent([lParam] { RunPostedTask(lParam); });
      return 0;
    case ConnectionListView::kExplainEndProcess:
      return ExplainUnendableProcess() ? TRUE : FALSE;
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_QUERYENDSESSION:
      // Windows asks the program to end at log-off or shut-down: the same question.
      return AskToClose() ? TRUE : FALSE;
    case WM_ENDSESSION:
      // A nonzero wParam means the session really ends, so the window goes without asking again.
      if (wParam)
        DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      controller_.HandleEvent([this] { controller_.OnClose(); });
      // A remote host's window supplies destroyed_ and leaves the message loop running. The main
      // window ends the program's loop instead.
      if (destroyed_)
        destroyed_();
      else
        PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY: {
      // The handle is copied because window_ is cleared before DefWindowProcW needs it. With
      // window_ null, the destructor will not destroy the window a second time.
      const HWND window = window_;
      // Tasks still queued for this window are dropped rather than run against a window that no
      // longer exists.
      DiscardPostedTasks(window, kRunPostedTask);
      window_ = nullptr;
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      return DefWindowProcW(window, message, wParam, lParam);
    }
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// A high-contrast theme switched on or off, or the system's colours changed: the scheme is taken
// again and everything repainted; the common controls hear of it too.
void MainWindow::FollowColourChange() {
  // The scheme is refreshed before anything is repainted, so ControlColour reads the new colours.
  FollowSystemColours();
  // The list view is a common control, and child windows do not receive this message on their own.
  SendMessageW(vts_.Handle(), WM_SYSCOLORCHANGE, 0, 0);
  vts_.FollowColourChange();
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The smallest client area every control fits in, as an outer size for the window's frame at
// the monitor's resolution. A monitor whose work area is smaller still gets a window it can show
// whole.
void MainWindow::LimitTrackSize(MINMAXINFO& limits) const {
  if (window_ == nullptr)
    return;
  const SIZE client{scale_(kMinimumClientWidth), scale_(kMainMinimumHeight)};
  const SIZE outer = OuterSizeForClient(window_, client, scale_.Dpi());
  RECT place{};
  GetWindowRect(window_, &place);
  const RECT work = WorkAreaOf(place);
  // For example, an outer minimum of 1000×700 on a work area of 1366×650 gives a minimum track
  // size of 1000×650.
  limits.ptMinTrackSize =
      POINT{std::min(outer.cx, work.right - work.left), std::min(outer.cy, work.bottom - work.top)};
}

// The control that had the keyboard when the window was left has it again when the window comes
// back; the list has it the first time.
void MainWindow::KeepFocusAcrossActivation(WORD state) {
  if (state == WA_INACTIVE) {
    const HWND focused = GetFocus();
    if (focused != nullptr && IsChild(window_, focused))
      lastFocus_ = focused;
    return;
  }
  // IsWindow guards against a remembered control that has since been destroyed. IsChild keeps
  // focus from being sent outside this window.
  const HWND target = lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(window_, lastFocus_)
                          ? lastFocus_
                          : vts_.Handle();
  if (target != nullptr)
    SetFocus(target);
}

bool MainWindow::AskToClose() {
  bool mayClose = false;
  // mayClose stays false unless the lambda runs, so the window is kept open in that case.
  controller_.HandleEvent([&] { mayClose = controller_.MayClose(); });
  return mayClose;
}

void MainWindow::OnClose() {
  if (AskToClose())
    DestroyWindow(window_);
}

void MainWindow::OnCommand(int id, int code) {
  constexpr int kFromShortcut = 1;
  if (code == kFromShortcut && OnShortcut(id))
    return;
  if (id == IDOK) {
    // Enter: the dialog manager's default command, for the focused glyph button its click.
    id = FocusedGlyphButton();
    code = BN_CLICKED;
  }
  if (id == kFilterBoxId && code == EN_CHANGE)
    return FilterTextChanged();
  // A menu item's command comes with code 0, as BN_CLICKED.
  if (code != BN_CLICKED || RowCommand(id))
    return;
  switch (id) {
    case kRefreshButtonId:
      return controller_.HandleEvent([this] { controller_.OnRefreshClicked(); });
    case kHelpButtonId:
      return controller_.HandleEvent([this] { controller_.OnLinkClicked(LinkButton::Help); });
    case kHomePageButtonId:
      return controller_.HandleEvent([this] { controller_.OnLinkClicked(LinkButton::HomePage); });
    case kUpdateButtonId:
      return controller_.HandleEvent([this] { controller_.OnLinkClicked(LinkButton::Update); });
    case kOptionsButtonId:
      return PopUpOptionsMenu();
    case kReconnectButtonId:
      if (reconnect_)
        controller_.HandleEvent(reconnect_);
      return;
    case kShowLocalBoxId:
    case kAutoRefreshBoxId:
    case kAlwaysTopBoxId:
    case kShowInfoBoxId: {
      // The boxes' IDs run in OptionBox order from 1. For example, kAlwaysTopBoxId is
      // kShowLocalBoxId + 2, which gives OptionBox 3.
      const auto box = static_cast<OptionBox>(id - kShowLocalBoxId + 1);
      // These are auto check boxes, so the box has already toggled when BN_CLICKED arrives; its
      // current state is the new value.
      const bool checked = Button_GetCheck(Control(id)) == BST_CHECKED;
      return controller_.HandleEvent([&] { controller_.OptionBoxClicked(box, checked); });
    }
    default:
      return;
  }
}

// The shortcut keys act as the list's own keys do; true when `id` was one of them.
bool MainWindow::OnShortcut(int id) {
  ViewKey key = ViewKey::Refresh;
  switch (id) {
    case kRefreshKeyId:
      key = ViewKey::Refresh;
      break;
    case kFilterKeyId:
      key = ViewKey::Filter;
      break;
    case kCopyKeyId:
      // In the filter box Ctrl+C copies what is selected there, as in any text box.
      if (GetFocus() == Control(kFilterBoxId)) {
        SendMessageW(Control(kFilterBoxId), WM_COPY, 0, 0);
        return true;
      }
      key = ViewKey::CopyReport;
      break;
    default:
      return false;
  }
  // The key is handled by the model, and the list is then brought into step with whatever it
  // changed.
  controller_.HandleEvent([&] { controller_.OnViewKey(key); });
  vts_.SyncFromModel();
  return true;
}

// A row without a program file names a process Windows will not end: the System process
// (PID 4) is the kernel itself, the others are system processes too. The row menu offers no
// command there, but the button and Delete would do nothing without a word: the user is told
// why. True when told.
bool MainWindow::ExplainUnendableProcess() {
  // A disabled end-process button means the window belongs to a remote host.
  if (!IsWindowEnabled(Control(kEndProcessButtonId)))
    return false;  // a remote host's window ends no process
  ConnectionViewModel& view = controller_.ViewModel();
  const ConnectionRow* rec = view.RecordOf(view.FocusedRow());
  // Closed rows and rows with a program path go to the normal end-process path instead.
  if (rec == nullptr || rec->Closed || !rec->Process->ProcessPath.empty())
    return false;
  constexpr std::uint32_t kSystemPid = 4;
  const std::string text = rec->Process->PID == kSystemPid
                               ? Tr("PID 4 是 System 进程，即 Windows 内核本身，不能结束。")
                               : controller_.Texts().msgSystemProcess;
  MessageBoxW(window_, Utf8ToWide(text).c_str(), Utf8ToWide(kMessageCaption).c_str(),
              MB_OK | MB_ICONINFORMATION);
  return true;
}

// The items of the row menu and the end-process button; true when `id` was one of them.
bool MainWindow::RowCommand(int id) {
  switch (id) {
    case RowMenuPopup::kDetailsItem:
      controller_.HandleEvent([this] { controller_.OnRowCommand(RowCommand::Details); });
      return true;
    case RowMenuPopup::kCloseConnectionItem:
      controller_.HandleEvent([this] { controller_.OnRowCommand(RowCommand::CloseConnection); });
      return true;
    case RowMenuPopup::kEndProcessItem:
      controller_.HandleEvent([this] { controller_.OnRowCommand(RowCommand::EndProcess); });
      return true;
    case RowMenuPopup::kCopyItem:
      controller_.HandleEvent([this] { controller_.OnRowCommand(RowCommand::Copy); });
      return true;
    case RowMenuPopup::kLocateItem:
      controller_.HandleEvent([this] { controller_.OnRowCommand(RowCommand::Locate); });
      return true;
    case RowMenuPopup::kPropertiesItem:
      controller_.HandleEvent([this] { controller_.OnRowCommand(RowCommand::Properties); });
      return true;
    case kEndProcessButtonId:
      // The explanation replaces the command for rows without a program file. Either way, the ID
      // counts as handled.
      if (!ExplainUnendableProcess())
        controller_.HandleEvent([this] { controller_.OnEndProcessClicked(); });
      return true;
    default:
      return false;
  }
}

LRESULT MainWindow::OnNotify(NMHDR* header) {
  // The view's notifications go to the view first; anything it leaves unhandled falls through.
  if (header->idFrom == kConnectionView) {
    bool handled = false;
    const LRESULT result = vts_.OnNotify(header, handled);
    if (handled)
      return result;
  }
  // The link control reports both a mouse click and Enter on the link.
  if (header->idFrom == kMailLinkId && (header->code == NM_CLICK || header->code == NM_RETURN)) {
    controller_.HandleEvent([this] { services_.OpenUrl(MailUrl()); });
    return 0;
  }
  return DefWindowProcW(window_, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header));
}

// ---- What the surface changes

void MainWindow::SetCountText(int labelId, const std::string& text) {
  SetWindowTextW(Control(labelId), Utf8ToWide(text).c_str());
  // The label's width follows its text, so the sentence and the filter box are packed again.
  LayoutSentence();
}

void MainWindow::PopUpOptionsMenu() {
  constexpr UINT kShowIpv6Item = 1;
  constexpr UINT kHighlightItem = 2;
  constexpr UINT kExportItem = 3;
  constexpr UINT kResolveNamesItem = 4;
  constexpr UINT kRemoteHostItem = 5;
  constexpr UINT kShowInfoItem = 6;
  // An interval's item ID is 100 plus its seconds. For example, 5 seconds is item 105, and
  // choosing it gives 105 - 100 = 5. Items 1 to 6 lie below this range.
  constexpr UINT kFirstIntervalItem = 100;  // then the interval's seconds
  const HMENU menu = CreatePopupMenu();
  // The check marks are read from the options each time the menu opens, so the menu never keeps a
  // stale state.
  const bool ipv6 = controller_.Options().Checked(OptionBox::ShowIpv6);
  AppendMenuW(menu, MF_STRING | (ipv6 ? MF_CHECKED : MF_UNCHECKED), kShowIpv6Item,
              Utf8ToWide(Tr(kShowIpv6Caption)).c_str());
  const bool highlight = controller_.Options().Checked(OptionBox::Highlight);
  AppendMenuW(menu, MF_STRING | (highlight ? MF_CHECKED : MF_UNCHECKED), kHighlightItem,
              Utf8ToWide(Tr(kHighlightCaption)).c_str());
  const bool resolve = controller_.Options().Checked(OptionBox::ResolveNames);
  AppendMenuW(menu, MF_STRING | (resolve ? MF_CHECKED : MF_UNCHECKED), kResolveNamesItem,
              Utf8ToWide(Tr(kResolveNamesCaption)).c_str());
  // The same option as the bottom panel's box, which stands beyond the window's first width: the
  // controller keeps both in step.
  const OptionBoxInfo& showInfoBox = *OptionBoxInfoOf(OptionBox::ShowInfo);
  const bool showInfo = controller_.Options().Checked(OptionBox::ShowInfo);
  AppendMenuW(menu, MF_STRING | (showInfo ? MF_CHECKED : MF_UNCHECKED), kShowInfoItem,
              Utf8ToWide(Tr(showInfoBox.caption)).c_str());
  const HMENU intervals = CreatePopupMenu();
  for (const int seconds : WindowOptions::kRefreshChoices) {
    const std::string caption = std::to_string(seconds) + Tr(kSecondsSuffix);
    const bool chosen = seconds == controller_.Options().RefreshSeconds();
    AppendMenuW(intervals, MF_STRING | (chosen ? MF_CHECKED : MF_UNCHECKED),
                kFirstIntervalItem + static_cast<UINT>(seconds), Utf8ToWide(caption).c_str());
  }
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(intervals),
              Utf8ToWide(Tr(kRefreshIntervalCaption)).c_str());
  AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(menu, MF_STRING, kExportItem, Utf8ToWide(Tr(kExportCaption)).c_str());
  AppendMenuW(menu, MF_STRING, kRemoteHostItem, Utf8ToWide(Tr(kRemoteHostCaption)).c_str());
  RECT button{};
  GetWindowRect(Control(kOptionsButtonId), &button);
  // TPM_RETURNCMD makes the call return the chosen ID instead of posting WM_COMMAND, and 0 when
  // the menu is dismissed. A dismissed menu matches no branch below.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY,
                       button.left, button.bottom, window_, nullptr));
  DestroyMenu(menu);  // and the submenu with it
  // Each option is set to the opposite of the check mark the menu showed.
  if (chosen == kShowIpv6Item)
    controller_.HandleEvent([&] { controller_.OptionBoxClicked(OptionBox::ShowIpv6, !ipv6); });
  else if (chosen == kHighlightItem)
    controller_.HandleEvent(
        [&] { controller_.OptionBoxClicked(OptionBox::Highlight, !highlight); });
  else if (chosen == kResolveNamesItem)
    controller_.HandleEvent(
        [&] { controller_.OptionBoxClicked(OptionBox::ResolveNames, !resolve); });
  else if (chosen == kShowInfoItem)
    controller_.HandleEvent([&] { controller_.OptionBoxClicked(OptionBox::ShowInfo, !showInfo); });
  else if (chosen == kExportItem)
    controller_.HandleEvent([&] { controller_.ExportClick(); });
  else if (chosen == kRemoteHostItem)
    controller_.HandleEvent([&] { controller_.RemoteHostClick(); });
  else if (chosen > kFirstIntervalItem)
    controller_.HandleEvent(
        [&] { controller_.ChooseRefreshSeconds(static_cast<int>(chosen - kFirstIntervalItem)); });
}

void MainWindow::ShowChecked(OptionBox box, bool checked) {
  // These three options have no box; the menu reads their state when it is next opened.
  if (box == OptionBox::ShowIpv6 || box == OptionBox::Highlight || box == OptionBox::ResolveNames)
    return;  // items of the options menu
  // This is the inverse of OnCommand's mapping. For example, OptionBox 3 gives kShowLocalBoxId +
  // 2, which is kAlwaysTopBoxId.
  const int id = kShowLocalBoxId + static_cast<int>(box) - 1;
  Button_SetCheck(Control(id), checked ? BST_CHECKED : BST_UNCHECKED);
}

void MainWindow::SetRefreshEnabled(bool enabled) {
  EnableWindow(Control(kRefreshButtonId), enabled ? TRUE : FALSE);
}

void MainWindow::StartTimer(int intervalMs) {
  // Setting the timer again begins a new interval.
  SetTimer(window_, kRefreshTimer, static_cast<UINT>(intervalMs), nullptr);
}

void MainWindow::StopTimer() {
  KillTimer(window_, kRefreshTimer);
}

void MainWindow::SetTopmost(bool topmost) {
  RECT place{};
  GetWindowRect(window_, &place);
  // The current rectangle is passed back unchanged, so only the window's z-order band changes.
  SetWindowPos(window_, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, place.left, place.top,
               place.right - place.left, place.bottom - place.top, 0);
}

}  // namespace halvane
