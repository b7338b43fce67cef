// A remote host's window on the Win32 desktop, fed by a fake ssh (HALVANE_SSH): the streamed
// rows and the host in the caption, the local commands disabled, the link line when the fake
// ends and the reconnect that starts it again, a newer protocol refused, and destinations that
// could be taken for options refused before anything starts. A picture of the window is
// written.
#include "ui/win32/remote_host_window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "app/main_window_layout.h"
#include "app/remote_texts.h"
#include "desktop_process.h"
#include "dialog_script.h"
#include "platform/windows/wide_text.h"
#include "stream/stream_messages.h"
#include "support/remote_stream.h"
#include "support/temp_dir.h"
#include "ui/win32/destination_dialog.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing_win32::OwnDirectory;
using W = MainWindow;

constexpr const char* kHost = "admin@web-3";

fs::path ScreenshotFile(const wchar_t* name) {
  const char* folder = std::getenv("HALVANE_SCREENSHOT_DIR");
  const fs::path directory = folder && *folder ? fs::path(folder) : OwnDirectory();
  return directory / name;
}

void SavePicture(HWND window, const wchar_t* name) {
  RECT place{};
  GetWindowRect(window, &place);
  EXPECT_TRUE(testing_win32::SaveScreenArea(place, ScreenshotFile(name)));
  std::printf("picture of the remote window: %ls\n", ScreenshotFile(name).c_str());
}

void SetVariable(const wchar_t* name, const std::wstring& value) {
  SetEnvironmentVariableW(name, value.empty() ? nullptr : value.c_str());
}

class RemoteHostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetSystemMetrics(SM_CXSCREEN) == 0)
      GTEST_SKIP() << "no desktop to show windows on";
    W::RegisterClass(GetModuleHandleW(nullptr), nullptr, nullptr);
    SetVariable(L"HALVANE_SSH", (OwnDirectory() / L"fake_ssh.exe").wstring());
    SetVariable(L"HALVANE_FAKE_STREAM", StreamFile().wstring());
    SetVariable(L"HALVANE_FAKE_ARGS", ArgsFile().wstring());
    Fake(test_support::StreamListeningOn({22, 8080}), "", 60000);
  }
  void TearDown() override {
    for (const wchar_t* name : {L"HALVANE_SSH", L"HALVANE_FAKE_STREAM", L"HALVANE_FAKE_ARGS",
                                L"HALVANE_FAKE_ERROR", L"HALVANE_FAKE_STAY_MS"})
      SetVariable(name, L"");
  }

  // What the next start of the fake writes, says and how long it stays.
  void Fake(const std::string& stream, const std::string& error, int stayMs) {
    std::ofstream(StreamFile(), std::ios::binary | std::ios::trunc) << stream;
    SetVariable(L"HALVANE_FAKE_ERROR", Utf8ToWide(error));
    SetVariable(L"HALVANE_FAKE_STAY_MS", std::to_wstring(stayMs));
  }

  fs::path StreamFile() const { return folder_.path() / "stream.jsonl"; }
  fs::path ArgsFile() const { return folder_.path() / "args.txt"; }

  // Handles the window's messages until the condition holds, at most 30 s.
  static bool PumpUntil(const std::function<bool()>& condition) {
    const ULONGLONG end = GetTickCount64() + 30000;
    while (!condition()) {
      if (GetTickCount64() >= end)
        return false;
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      MSG message{};
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
    }
    return true;
  }

  RemoteHostWindow& OpenWindow() {
    EXPECT_TRUE(windows_.Open(kHost));
    return *windows_.Windows().back();
  }

  static int Rows(RemoteHostWindow& window) {
    return ListView_GetItemCount(window.Window().ViewModel().Handle());
  }

  static std::wstring Text(HWND control) { return testing_win32::WindowText(control); }

  static bool NoteShows(RemoteHostWindow& window) {
    const HWND note = window.Window().Control(W::kLinkNoteId);
    return note != nullptr && IsWindowVisible(note);
  }

  test_support::TempDir folder_{"halvane-remote-test-"};
  RemoteHostWindows windows_{GetModuleHandleW(nullptr)};
};

TEST_F(RemoteHostWindowTest, ShowsTheStreamedRowsWithTheHostInTheCaptionAndNoLocalCommands) {
  RemoteHostWindow& window = OpenWindow();
  ASSERT_TRUE(PumpUntil([&] { return Rows(window) == 2; }));
  const HWND handle = window.Window().Handle();
  EXPECT_EQ(Text(handle), Utf8ToWide(MainCaptionFor(kHost)));
  EXPECT_NE(Text(handle).find(L"admin@web-3"), std::wstring::npos);
  EXPECT_FALSE(IsWindowEnabled(window.Window().Control(W::kEndProcessButtonId)));
  EXPECT_TRUE(IsWindowEnabled(window.Window().Control(W::kRefreshButtonId)));
  EXPECT_FALSE(NoteShows(window));  // streaming: nothing to say
  // The destination and the remote command reached ssh as two arguments of their own.
  std::wifstream args(ArgsFile());
  std::vector<std::wstring> lines;
  for (std::wstring line; std::getline(args, line);)
    lines.push_back(line);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], L"admin@web-3");
  EXPECT_EQ(lines.back(), L"halvane-cli --stream");

  SavePicture(handle, L"halvane-remote-window.bmp");
}

TEST_F(RemoteHostWindowTest, SaysTheLinkWasLostWhenSshEndsAndReconnectsOnTheButton) {
  Fake(test_support::StreamListeningOn({22}), "Connection to web-3 closed by remote host.", 0);
  RemoteHostWindow& window = OpenWindow();
  const HWND reconnect = window.Window().Control(W::kReconnectButtonId);
  ASSERT_TRUE(PumpUntil([&] { return reconnect != nullptr && IsWindowVisible(reconnect); }));
  const LinkNote lost =
      LinkNoteFor(LinkState::Lost, kHost, "Connection to web-3 closed by remote host.");
  EXPECT_EQ(Text(window.Window().Control(W::kLinkNoteId)), Utf8ToWide(lost.text));
  EXPECT_EQ(Rows(window), 1);  // the rows stay
  UpdateWindow(window.Window().Handle());
  SavePicture(window.Window().Handle(), L"halvane-remote-link-lost.bmp");
  EXPECT_EQ(Text(reconnect), Utf8ToWide(kReconnectCaption));

  Fake(test_support::StreamListeningOn({22, 443, 9090}), "", 60000);
  SendMessageW(window.Window().Handle(), WM_COMMAND, MAKEWPARAM(W::kReconnectButtonId, BN_CLICKED),
               reinterpret_cast<LPARAM>(reconnect));
  ASSERT_TRUE(PumpUntil([&] { return Rows(window) == 3; }));
  EXPECT_FALSE(NoteShows(window));
  EXPECT_TRUE(window.Link().Running());
}

// No ssh on this machine: the link is lost at once, with the system's reason after the note.
TEST_F(RemoteHostWindowTest, AnSshThatCannotStartIsALostLinkWithTheReason) {
  SetVariable(L"HALVANE_SSH", (folder_.path() / L"no-such-ssh.exe").wstring());
  RemoteHostWindow& window = OpenWindow();
  const HWND reconnect = window.Window().Control(W::kReconnectButtonId);
  ASSERT_TRUE(PumpUntil([&] { return reconnect != nullptr && IsWindowVisible(reconnect); }));
  const std::wstring lostWithoutReason = Utf8ToWide(LinkNoteFor(LinkState::Lost, kHost, "").text);
  const std::wstring note = Text(window.Window().Control(W::kLinkNoteId));
  EXPECT_GT(note.size(), lostWithoutReason.size()) << WideToUtf8(note);
  EXPECT_FALSE(window.Link().Running());
}

TEST_F(RemoteHostWindowTest, ANewerProtocolIsRefusedWithTheReadersMessage) {
  Fake(R"({"type":"header","protocol":99,"host":"web-3","system":"s","halvane":"9"})"
       "\n",
       "", 60000);
  RemoteHostWindow& window = OpenWindow();
  ASSERT_TRUE(PumpUntil([&] { return NoteShows(window) && !window.Link().Running(); }));
  const std::wstring note = Text(window.Window().Control(W::kLinkNoteId));
  EXPECT_NE(note.find(Utf8ToWide(stream_messages::NewerProtocol(99))), std::wstring::npos)
      << WideToUtf8(note);
  EXPECT_FALSE(IsWindowVisible(window.Window().Control(W::kReconnectButtonId)));
}

TEST_F(RemoteHostWindowTest, ClosingTheWindowEndsSshAndFreesTheWindowButNotTheProgram) {
  RemoteHostWindow& window = OpenWindow();
  ASSERT_TRUE(PumpUntil([&] { return Rows(window) == 2; }));
  PostMessageW(window.Window().Handle(), WM_CLOSE, 0, 0);  // no question first
  ASSERT_TRUE(PumpUntil([&] { return windows_.Windows().empty(); }));
  MSG quit{};
  EXPECT_FALSE(PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE));
}

// An ssh that connects and connects (it runs, says nothing): the window closes at once all the
// same. (The fake is let run first: Wine leaves a console host behind for a console program
// killed before its console is up, and that host would keep the test runner's output open.)
TEST_F(RemoteHostWindowTest, ClosingWhileSshStillConnectsEndsItWithoutWaitingForIt) {
  Fake("", "", 60000);
  RemoteHostWindow& window = OpenWindow();
  ASSERT_TRUE(PumpUntil([&] { return fs::exists(ArgsFile()); }));
  EXPECT_TRUE(window.Link().Running());
  EXPECT_TRUE(NoteShows(window));  // connecting
  const ULONGLONG start = GetTickCount64();
  DestroyWindow(window.Window().Handle());
  ASSERT_TRUE(PumpUntil([&] { return windows_.Windows().empty(); }));
  EXPECT_LT(GetTickCount64() - start, 5000u);
}

class RefusedDestination : public RemoteHostWindowTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedDestination, OpensNoWindowAndStartsNothing) {
  EXPECT_FALSE(windows_.Open(GetParam()));
  EXPECT_TRUE(windows_.Windows().empty());
  EXPECT_FALSE(fs::exists(ArgsFile()));
}

INSTANTIATE_TEST_SUITE_P(Destinations, RefusedDestination,
                         ::testing::Values("-oProxyCommand=calc.exe", "admin@-web", "web 3",
                                           "web\t3", ""));

TEST(DestinationDialog, GivesTheTypedDestinationOnOkAndNoneOnCancel) {
  if (GetSystemMetrics(SM_CXSCREEN) == 0)
    GTEST_SKIP() << "no desktop to show windows on";
  testing_win32::ScriptedOwner owner;
  owner.Script({[](HWND dialog) {
    const HWND edit = GetNextDlgTabItem(dialog, nullptr, FALSE);
    SetWindowTextW(edit, L"-oProxyCommand=x");
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }});
  EXPECT_EQ(AskDestination(owner.Handle()), std::optional<std::string>("-oProxyCommand=x"));
  owner.Script({[](HWND dialog) { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); }});
  EXPECT_EQ(AskDestination(owner.Handle()), std::nullopt);
}

}  // namespace
}  // namespace halvane
