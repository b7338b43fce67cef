// The main window's input as the program's message loop hands it on: Enter and Escape where the
// list, the filter box and the details dialog want them, the shortcut keys wherever the keyboard
// is, the row keys that keep the selected row in view, the keys of the row menu, the tab order,
// the filter box's width while typing, ending the System process, and the options menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_process.h"

#include <windowsx.h>

#include "app/app_urls.h"
#include "fakes/app_fakes.h"
#include "main_window_fixture.h"
#include "support/temp_dir.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win32_window_surface.h"
#include "ui/win32/windows_app_services.h"

namespace halvane {
namespace {

using W = MainWindow;

constexpr int kRows = 60;  // more than the list shows at once
constexpr std::uint32_t kPid = 10;
constexpr std::uint32_t kSystemPid = 4;  // the System process: no program file

int Count(const fakes::CallLog& log, const std::string& entry) {
  int count = 0;
  for (const std::string& line : log)
    count += line == entry ? 1 : 0;
  return count;
}

// The modifier keys as GetKeyState tells them to this thread while a key is handled.
class HeldKeys {
 public:
  HeldKeys(bool control, bool shift) {
    GetKeyboardState(saved_);
    BYTE state[256];
    GetKeyboardState(state);
    state[VK_CONTROL] = control ? 0x80 : 0;
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
  }
  ~HeldKeys() { SetKeyboardState(saved_); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 private:
  BYTE saved_[256];
};

// Watches the menus the window opens and closes each one as soon as it shows.
struct MenuWatch {
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR data) {
    if (message == WM_INITMENUPOPUP) {
      ++reinterpret_cast<MenuWatch*>(data)->opened;
      // The menu's own loop reads the keys posted to the thread: Escape leaves it.
      PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    }
    return DefSubclassProc(window, message, wParam, lParam);
  }
  int opened = 0;
};

// Watches for the process details dialog: once it shows, Escape goes to its focused button; the
// frame closes it should Escape not.
struct DialogWatch {
  static void Start(DialogWatch& watch) {
    current = &watch;
    watch.timer = SetTimer(nullptr, 0, 100, Tick);
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DialogWatch& watch = *current;
    const HWND dialog = FindProcessDialog();
    if (dialog == nullptr || !IsWindowVisible(dialog) || !IsChild(dialog, GetFocus()))
      return;
    if (!watch.shown) {
      watch.shown = true;
      watch.focused = testing_win32::WindowText(GetFocus());
      PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
      return;
    }
    watch.leftOpen = true;
    KillTimer(nullptr, watch.timer);
    PostMessageW(dialog, WM_CLOSE, 0, 0);
  }
  static HWND FindProcessDialog() { return FindWindowW(L"#32770", L"进程详细信息"); }
  static inline DialogWatch* current = nullptr;
  UINT_PTR timer = 0;
  bool shown = false;
  bool leftOpen = false;
  std::wstring focused;  // the text of the control with the keyboard
};

// Watches for a message box of the program: records its text and closes it with OK.
struct BoxWatch {
  static void Start(BoxWatch& watch) {
    current = &watch;
    watch.timer = SetTimer(nullptr, 0, 100, Tick);
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    BoxWatch& watch = *current;
    const HWND box = FindWindowW(L"#32770", L"Halvane");
    if (box == nullptr)
      return;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const std::wstring text = testing_win32::WindowText(child);
      if (!text.empty() && text != L"OK" && text != L"确定")
        watch.texts.push_back(text);
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
  static void Stop(BoxWatch& watch) { KillTimer(nullptr, watch.timer); }
  static inline BoxWatch* current = nullptr;
  UINT_PTR timer = 0;
  std::vector<std::wstring> texts;
};

// Opens the options menu and, once it shows, notes whether its item at `position` is checked
// and chooses it or leaves the menu.
struct OptionsMenuWatch {
  static void Start(OptionsMenuWatch& watch) {
    current = &watch;
    watch.timer = SetTimer(nullptr, 0, 100, Tick);
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    OptionsMenuWatch& watch = *current;
    const HWND menuWindow = FindWindowW(L"#32768", nullptr);
    if (menuWindow == nullptr || !IsWindowVisible(menuWindow))
      return;
    KillTimer(nullptr, timer);
    const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
    wchar_t caption[64] = {};
    GetMenuStringW(menu, watch.position, caption, 64, MF_BYPOSITION);
    watch.caption = caption;
    watch.checked = (GetMenuState(menu, watch.position, MF_BYPOSITION) & MF_CHECKED) != 0;
    if (!watch.choose) {
      EndMenu();
      return;
    }
    for (UINT step = 0; step <= watch.position; ++step)
      PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(menuWindow, WM_KEYDOWN, VK_RETURN, 1);
  }
  static inline OptionsMenuWatch* current = nullptr;
  UINT_PTR timer = 0;
  UINT position = 0;
  bool choose = false;
  std::wstring caption;
  bool checked = false;
};

class MainWindowInputTest : public testing_win32::MainWindowFixture {
 protected:
  MainWindowInputTest() : MainWindowFixture("halvane-input-test-", 96) {}

  void SetUp() override {
    if (GetSystemMetrics(SM_CXSCREEN) == 0)
      GTEST_SKIP() << "no desktop to show windows on";
    services_.programFilePath = (folder_.path() / "Halvane.exe").string();
    services_.identity.AddProcess(kPid, "app.exe", "C:\\apps\\app.exe", "应用", "Example");
    services_.identity.AddProcess(kSystemPid, "System");
    services_.tables.rows.tcp.push_back(fakes::Tcp(2, "0.0.0.0", 445, "0.0.0.0", 0, kSystemPid));
    for (int i = 0; i < kRows - 1; ++i)
      services_.tables.rows.tcp.push_back(
          fakes::Tcp(5, "127.0.0.1", static_cast<std::uint16_t>(20000 + i), "127.0.0.1",
                     static_cast<std::uint16_t>(30000 + i), kPid));
    W::RegisterClass(GetModuleHandleW(nullptr), nullptr, nullptr);
    ASSERT_TRUE(window_.Create(GetModuleHandleW(nullptr)));
    surface_.Bind(&window_);
    controller_.OnCreate();
    ShowWindow(window_.Handle(), SW_SHOWNORMAL);
    SetForegroundWindow(window_.Handle());
    Pump();
    ASSERT_EQ(ListView_GetItemCount(List()), kRows);
  }
  void TearDown() override {
    surface_.Bind(nullptr);
    if (watching_)
      RemoveWindowSubclass(window_.Handle(), MenuWatch::Proc, 1);
  }

  HWND List() { return window_.ViewModel().Handle(); }
  HWND FilterBox() { return window_.Control(W::kFilterBoxId); }
  int Selected() { return ListView_GetNextItem(List(), -1, LVNI_SELECTED); }
  int Focused() { return ListView_GetNextItem(List(), -1, LVNI_FOCUSED); }
  void Select(int item) {
    ListView_SetItemState(List(), item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Pump();
  }
  void Deselect() {
    ListView_SetItemState(List(), -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    Pump();
  }

  // A key pressed on `target` and let go, each message through the program's own steps. Both are
  // queued at once, as a quick key press queues them: a menu or dialog that the key opens takes
  // the release in its own loop.
  void Press(HWND target, UINT key, bool control = false, bool shift = false) {
    const HeldKeys held(control, shift);
    const bool system = key == VK_F10;
    PostMessageW(target, system ? WM_SYSKEYDOWN : WM_KEYDOWN, key, 1);
    PostMessageW(target, system ? WM_SYSKEYUP : WM_KEYUP, key, 0xC0000001);
    Pump();
  }

  // As the program's message loop does, without waiting once the queue is empty.
  static void Pump() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (W::PreTranslate(message))
        continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }

  std::wstring Text(HWND control) { return testing_win32::WindowText(control); }

  void WatchMenus() {
    SetWindowSubclass(window_.Handle(), MenuWatch::Proc, 1, reinterpret_cast<DWORD_PTR>(&menus_));
    watching_ = true;
  }

  MenuWatch menus_;
  bool watching_ = false;
};

// Enter on a row opens its details as a double click does; Escape closes them again, with
// okButton focused.
TEST_F(MainWindowInputTest, EnterOpensTheRowsDetailsAndEscapeClosesThem) {
  SetFocus(List());
  Select(3);
  DialogWatch watch;
  DialogWatch::Start(watch);
  Press(List(), VK_RETURN);
  KillTimer(nullptr, watch.timer);
  EXPECT_TRUE(watch.shown) << "Enter opened no dialog";
  EXPECT_FALSE(watch.leftOpen) << "Escape did not close the dialog";
  EXPECT_EQ(watch.focused, L"确定");
  EXPECT_EQ(DialogWatch::FindProcessDialog(), nullptr);
}

// In the filter box Escape clears the filter and Enter goes on in the list; Down goes there
// too and chooses the first row when none was chosen.
TEST_F(MainWindowInputTest, TheFilterBoxTakesEscapeEnterAndDown) {
  struct Case {
    const char* what;
    UINT key;
    const wchar_t* textAfter;
    bool listFocused;
  };
  const Case cases[] = {
      {"Escape", VK_ESCAPE, L"", false},
      {"Enter", VK_RETURN, L"lport:20001", true},
      {"Down", VK_DOWN, L"lport:20001", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessageW(FilterBox(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"lport:20001"));
    Pump();
    Deselect();
    SetFocus(FilterBox());
    Press(FilterBox(), c.key);
    EXPECT_EQ(Text(FilterBox()), c.textAfter);
    EXPECT_EQ(GetFocus() == List(), c.listFocused);
    if (c.listFocused) {
      EXPECT_EQ(Selected(), 0) << "the list has the keyboard but no row";
      EXPECT_EQ(Focused(), 0);
    }
    if (c.key == VK_ESCAPE) {
      EXPECT_EQ(ListView_GetItemCount(List()), kRows) << "clearing the box kept the filter";
    }
  }
  SendMessageW(FilterBox(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  Pump();
}

// F5, Ctrl+F and Ctrl+C act wherever the keyboard is in the window; Ctrl+C in the filter box
// copies its own text instead.
TEST_F(MainWindowInputTest, TheShortcutKeysWorkAnywhereInTheWindow) {
  const HWND places[] = {List(), FilterBox(), window_.Control(W::kShowLocalBoxId),
                         window_.Control(W::kRefreshButtonId)};
  for (const HWND place : places) {
    SCOPED_TRACE(Text(place));
    Select(2);
    SetFocus(place);
    const int reads = Count(log_, "tcp table");
    Press(place, VK_F5);
    EXPECT_EQ(Count(log_, "tcp table"), reads + 1) << "F5 did not refresh";

    SetFocus(place);
    const int copies = Count(log_, "Clipboard");
    Press(place, 'C', /*control=*/true);
    EXPECT_EQ(Count(log_, "Clipboard"), copies + (place == FilterBox() ? 0 : 1));

    SetFocus(place);
    Press(place, 'F', /*control=*/true);
    EXPECT_EQ(GetFocus(), FilterBox()) << "Ctrl+F did not go to the filter box";
  }
}

// Each key that moves in the rows leaves the selected row in view.
TEST_F(MainWindowInputTest, TheRowKeysKeepTheSelectedRowInView) {
  struct Case {
    const char* what;
    UINT key;
    bool control;
    int selectedAfter;  // -1: not checked
  };
  const Case cases[] = {
      {"End", VK_END, false, kRows - 1},
      {"Home", VK_HOME, false, 0},
      {"Ctrl+End", VK_END, true, -1},
      {"Ctrl+Home", VK_HOME, true, -1},
      {"Page Down", VK_NEXT, false, -1},
      {"Page Down again", VK_NEXT, false, -1},
      {"Down", VK_DOWN, false, -1},
      {"Page Up", VK_PRIOR, false, -1},
      {"End again", VK_END, false, kRows - 1},
      {"Up", VK_UP, false, kRows - 2},
  };
  SetFocus(List());
  Select(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press(List(), c.key, c.control);
    const int focused = Focused();
    ASSERT_GE(focused, 0);
    if (c.selectedAfter >= 0) {
      EXPECT_EQ(Selected(), c.selectedAfter);
    }
    const int top = ListView_GetTopIndex(List());
    const int page = ListView_GetCountPerPage(List());
    EXPECT_GE(focused, top);
    EXPECT_LT(focused, top + page);
    const int selected = Selected();
    if (selected >= 0) {
      EXPECT_GE(selected, top);
      EXPECT_LT(selected, top + page);
    }
  }
}

// Shift+F10 and the menu key open the row menu, once each.
TEST_F(MainWindowInputTest, ShiftF10AndTheMenuKeyOpenTheRowMenu) {
  WatchMenus();
  SetFocus(List());
  Select(4);
  Press(List(), VK_F10, false, /*shift=*/true);
  EXPECT_EQ(menus_.opened, 1) << "Shift+F10";
  Press(List(), VK_APPS);
  EXPECT_EQ(menus_.opened, 2) << "the menu key";
}

// Typing a filter shows how many rows it keeps beside the sentence; the box keeps its width.
TEST_F(MainWindowInputTest, TheFilterBoxKeepsItsWidthWhileTyping) {
  const auto width = [this] {
    RECT box{};
    GetWindowRect(FilterBox(), &box);
    return box.right - box.left;
  };
  const LONG before = width();
  SetFocus(FilterBox());
  for (const wchar_t* text : {L"l", L"lport:2000", L"lport:20001", L"zzz", L""}) {
    SendMessageW(FilterBox(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    Pump();
    EXPECT_EQ(width(), before) << testing_win32::WindowText(window_.Control(W::kFilterCounterId));
    // The count is not hidden under the box.
    RECT count{};
    RECT box{};
    GetWindowRect(window_.Control(W::kFilterCounterId), &count);
    GetWindowRect(FilterBox(), &box);
    EXPECT_LE(count.right, box.left);
  }
}

// The System process has no program file and Windows will not end it: the button and Delete
// say why instead of doing nothing.
TEST_F(MainWindowInputTest, EndingTheSystemProcessSaysWhyItCannotBeEnded) {
  int row = -1;
  for (std::size_t i = 0; i < controller_.Shown().RowCount(); ++i) {
    if (controller_.Shown().RowAt(i)->record.Process->PID == kSystemPid)
      row = static_cast<int>(i);
  }
  ASSERT_GE(row, 0);
  SetFocus(List());
  Select(row);
  // The row menu was prepared for the row: its end-process item is off.
  controller_.HandleEvent(
      [&] { controller_.MenuOpener().ForRow(controller_.ViewModel().FocusedRow()); });
  const std::wstring said = L"PID 4 是 System 进程，即 Windows 内核本身，不能结束。";
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Delete" : "the button");
    BoxWatch watch;
    BoxWatch::Start(watch);
    if (byKey) {
      Press(List(), VK_DELETE);
    } else {
      PostMessageW(window_.Handle(), WM_COMMAND, MAKEWPARAM(W::kEndProcessButtonId, BN_CLICKED), 0);
      Pump();
    }
    BoxWatch::Stop(watch);
    ASSERT_EQ(watch.texts.size(), 1u);
    EXPECT_EQ(watch.texts[0], said);
  }
  EXPECT_EQ(Count(log_, "Terminate 4 "), 0);
}

// Tab goes through each panel's controls from left to right, as they stand.
TEST_F(MainWindowInputTest, TabFollowsTheOrderTheControlsStandIn) {
  const std::vector<int> top = {W::kFilterBoxId, W::kOptionsButtonId, W::kHelpButtonId,
                                W::kUpdateButtonId, W::kHomePageButtonId};
  const std::vector<int> bottom = {W::kShowLocalBoxId,  W::kAutoRefreshBoxId,   W::kAlwaysTopBoxId,
                                   W::kRefreshButtonId, W::kEndProcessButtonId, W::kShowInfoBoxId};
  for (const std::vector<int>* order : {&top, &bottom}) {
    SetFocus(window_.Control(order->front()));
    for (std::size_t i = 1; i < order->size(); ++i) {
      Press(GetFocus(), VK_TAB);
      EXPECT_EQ(GetDlgCtrlID(GetFocus()), (*order)[i]) << "after " << (*order)[i - 1];
      SetFocus(window_.Control((*order)[i]));
    }
  }
}

// "显示文件详细信息" is in the options menu too: the item and the box change the same option and
// always show it alike.
TEST_F(MainWindowInputTest, TheOptionsMenuShowsFileDetailsInStepWithTheBox) {
  const HWND box = window_.Control(W::kShowInfoBoxId);
  const UINT kItem = 3;  // after IPv6, highlight and host names
  const auto open = [&](bool choose) {
    OptionsMenuWatch watch;
    watch.position = kItem;
    watch.choose = choose;
    OptionsMenuWatch::Start(watch);
    PostMessageW(window_.Handle(), WM_COMMAND, MAKEWPARAM(W::kOptionsButtonId, BN_CLICKED), 0);
    Pump();
    KillTimer(nullptr, watch.timer);
    EXPECT_EQ(watch.caption, L"显示文件详细信息");
    return watch.checked;
  };
  EXPECT_FALSE(open(/*choose=*/true));
  EXPECT_TRUE(controller_.Options().Checked(OptionBox::ShowInfo));
  EXPECT_EQ(Button_GetCheck(box), BST_CHECKED);
  EXPECT_TRUE(open(/*choose=*/false));
  SendMessageW(box, BM_CLICK, 0, 0);
  Pump();
  EXPECT_FALSE(controller_.Options().Checked(OptionBox::ShowInfo));
  EXPECT_FALSE(open(/*choose=*/false));
}

TEST(WindowsExportTargetTest, ACsvFileStartsWithTheByteOrderMark) {
  EXPECT_TRUE(WindowsExportTarget("C:\\a.csv", ExportFormat::Csv).byteOrderMark);
  EXPECT_FALSE(WindowsExportTarget("C:\\a.json", ExportFormat::Json).byteOrderMark);
  EXPECT_EQ(WindowsExportTarget("C:\\a.csv", ExportFormat::Csv).path, "C:\\a.csv");
}

}  // namespace
}  // namespace halvane
