#include "ui/win32/program_entry.h"

#include <commctrl.h>
#include <objbase.h>

#include "app/app_urls.h"
#include "app/main_window_controller.h"
#include "app/window_language.h"
#include "platform/windows/instance_mutex.h"
#include "platform/windows/user_ui_language.h"
#include "text/ui_text.h"
#include "ui/win32/dpi_scale.h"
#include "ui/win32/main_window.h"
#include "ui/win32/remote_host_window.h"
#include "ui/win32/shell_icons.h"
#include "ui/win32/win32_window_surface.h"
#include "ui/win32/windows_app_services.h"

namespace halvane {
namespace {

constexpr const char* kApplicationTitle = "Halvane";
constexpr int kProgramIconId = 1;

// COM in a single-threaded apartment for the shell, for as long as the program runs.
class ComApartment {
 public:
  ComApartment() : started_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (started_)
      CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool started_;
};

HICON ProgramIcon(HINSTANCE instance, int metricX, int metricY) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId), IMAGE_ICON,
                                       GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                       LR_DEFAULTCOLOR | LR_SHARED));
}

// One loop for every window of the program: the shortcut keys and the keys that move between
// controls go to the main window the message is for, this machine's or a remote host's.
int MessageLoop() {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (MainWindow::PreTranslate(message))
      continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

int RunMainWindow(HINSTANCE instance) {
  const DpiScale scale = DpiScale::ForSystem();
  ShellSystemIcons systemIcons;
  SystemImageListStore smallImages(scale(kSmallIconPixels));
  SystemImageListStore largeImages(scale(kLargeIconPixels));
  WindowsAppServices services;
  // Before anything shows a text: the settings file's language, else the user's.
  SetUiLanguage(WindowLanguage(services, WindowsProgramLanguage()));
  Win32WindowSurface surface;
  // Refreshes read the tables on a thread of their own and post the merge back to the window.
  // The debug privilege that OnCreate enables belongs to the process, so that thread has it.
  MainWindowController form(surface, services, IconBackends{systemIcons, smallImages, largeImages},
                            DefaultHomeUrl(), DefaultUpdateUrl(), MakeThreadRunner());
  MainWindow window(form, services, smallImages, largeImages, scale);
  if (!MainWindow::RegisterClass(instance, ProgramIcon(instance, SM_CXICON, SM_CYICON),
                                 ProgramIcon(instance, SM_CXSMICON, SM_CYSMICON)) ||
      !window.Create(instance))
    return 1;
  services.SetOwnerWindow(window.Handle());
  surface.Bind(&window);
  // Closing this machine's window ends the program and with it the remote hosts' windows.
  RemoteHostWindows remoteWindows(instance);
  surface.SetRemoteOpener(remoteWindows.Opener());

  form.OnCreate();  // the first picture of the window already shows the filled list
  ShowWindow(window.Handle(), window.ShowCommand());
  UpdateWindow(window.Handle());
  const int code = MessageLoop();
  surface.Bind(nullptr);
  return code;
}

}  // namespace

int RunHalvane(HINSTANCE instance) {
  INITCOMMONCONTROLSEX controls{sizeof(controls),
                                ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_LINK_CLASS};
  InitCommonControlsEx(&controls);
  const ComApartment com;

  const InstanceMutex guard(kApplicationTitle);
  if (guard.AnotherCopyRuns()) {
    // Above every window and brought forward: the running copy's window may be topmost.
    MessageBoxW(nullptr, L"The program already start", L"Halvane",
                MB_OK | MB_TOPMOST | MB_SETFOREGROUND);
    return 0;
  }
  return RunMainWindow(instance);
}

}  // namespace halvane
