/*
 * Gives each remote host its own main window, built from the same controller, surface and window
 * types as this machine's, plus a Win32RemoteLink that feeds its rows. RemoteHostWindows keeps
 * these windows in a list and gives every window an opener that can make more of them. A window's
 * close callback posts a Forget task to a message-only window, so the list frees it later from the
 * shared message loop rather than inside the closing window's own messages.
 */
#include "ui/win32/remote_host_window.h"

#include "app/app_urls.h"
#include "app/background_runner.h"
#include "app/ssh_destination.h"
#include "ui/win32/posted_tasks.h"

namespace halvane {
namespace {

constexpr const wchar_t* kMessagesClass = L"HalvaneRemoteHosts";
constexpr UINT kRunTask = WM_APP + 1;

}  // namespace

// Refreshes read the streamed rows on a thread of their own and post the merge back.
RemoteHostWindow::RemoteHostWindow(const std::string& destination,
                                   Win32WindowSurface::RemoteOpener opener,
                                   std::function<void(RemoteHostWindow&)> closed)
    : smallImages_(DpiScale::ForSystem()(kSmallIconPixels)),
      largeImages_(DpiScale::ForSystem()(kLargeIconPixels)),
      controller_(surface_, services_, IconBackends{systemIcons_, smallImages_, largeImages_},
                  DefaultHomeUrl(), DefaultUpdateUrl(), MakeThreadRunner(),
                  RowOrigin{&rows_, destination}),
      window_(controller_, services_, smallImages_, largeImages_, DpiScale::ForSystem()),
      link_(destination, rows_, controller_, window_),
      closed_(std::move(closed)) {
  surface_.SetRemoteOpener(std::move(opener));
}

// When the window is still open, DestroyWindow runs the OnDestroyed handler set in Open, which
// stops the link and calls closed_. Unbinding the surface afterwards keeps it from pointing at
// window_, which is destroyed before surface_.
RemoteHostWindow::~RemoteHostWindow() {
  // Closed the usual way: the form saves what it keeps and the link ends.
  if (window_.Handle() != nullptr)
    DestroyWindow(window_.Handle());
  link_.Stop();
  surface_.Bind(nullptr);
}

bool RemoteHostWindow::Open(HINSTANCE instance) {
  if (!window_.Create(instance))
    return false;
  services_.SetOwnerWindow(window_.Handle());
  surface_.Bind(&window_);
  window_.OnReconnect([this] { link_.Start(); });
  window_.OnDestroyed([this] {
    link_.Stop();
    if (closed_)
      closed_(*this);
  });
  window_.DisableLocalCommands();
  // The owner window and the surface are set before OnCreate, so the controller's first fill
  // already reaches this window.
  controller_.OnCreate();
  ShowWindow(window_.Handle(), SW_SHOWNORMAL);
  UpdateWindow(window_.Handle());
  link_.Start();
  return true;
}

RemoteHostWindows::RemoteHostWindows(HINSTANCE instance) : instance_(instance) {
  WNDCLASSEXW type{};
  type.cbSize = sizeof(type);
  type.lpfnWndProc = Proc;
  type.hInstance = instance;
  type.lpszClassName = kMessagesClass;
  RegisterClassExW(&type);  // fails harmlessly when registered before
  messages_ = CreateWindowExW(0, kMessagesClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              instance, nullptr);
}

// The windows go first, because closing each one posts a Forget task to messages_. Those tasks are
// dropped before the message window itself is destroyed.
RemoteHostWindows::~RemoteHostWindows() {
  windows_.clear();
  if (messages_ != nullptr) {
    DiscardPostedTasks(messages_, kRunTask);
    DestroyWindow(messages_);
  }
}

LRESULT CALLBACK RemoteHostWindows::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kRunTask) {
    RunPostedTask(lParam);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

bool RemoteHostWindows::Open(const std::string& destination) {
  if (DestinationProblem(destination))
    return false;
  auto window =
      std::make_unique<RemoteHostWindow>(destination, Opener(), [this](RemoteHostWindow& gone) {
        // This captures a pointer, not the window. Forget later removes the entry by address and
        // finds nothing if the list no longer holds it.
        PostTask(messages_, kRunTask, [this, window = &gone] { Forget(window); });
      });
  RemoteHostWindow& opened = *window;
  windows_.push_back(std::move(window));
  if (opened.Open(instance_))
    return true;
  // The window could not be created, so dropping the entry just pushed destroys the window object
  // again.
  windows_.pop_back();
  return false;
}

Win32WindowSurface::RemoteOpener RemoteHostWindows::Opener() {
  return [this](const std::string& destination) { Open(destination); };
}

void RemoteHostWindows::Forget(RemoteHostWindow* window) {
  windows_.remove_if(
      [window](const std::unique_ptr<RemoteHostWindow>& w) { return w.get() == window; });
}

}  // namespace halvane
