/*
 * Linux services for the window. Documents and URLs open through the desktop, with a message box
 * when nothing can open them; showing files is left to DesktopFileManager. Ending processes and
 * closing connections are done directly where possible, otherwise through one privileged access
 * object that the connection tables and process identity share. ObtainFullView launches the
 * elevated helper and records why it failed; the problem text is kept under a mutex so it can be
 * read while the launch goes on.
 */
#include "ui/qt/linux_app_services.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>
#include <filesystem>

#include "app/access_note_texts.h"
#include "app/window_surface.h"
#include "platform/linux/capabilities.h"
#include "platform/linux/close_request.h"
#include "platform/linux/free_memory.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/process_terminate.h"
#include "platform/linux/program_file.h"
#include "platform/linux/socket_destroy.h"
#include "text/ui_text.h"
#include "ui/qt/installed_document.h"

namespace halvane {

namespace {
constexpr const char* kNoOpenerText = "没有可以打开“%1”的程序。请安装 xdg-utils（提供 xdg-open）。";
}  // namespace

// The default file manager uses the session bus and its own default fallback.
LinuxAppServices::LinuxAppServices() : LinuxAppServices(DesktopFileManager()) {}

LinuxAppServices::LinuxAppServices(DesktopFileManager fileManager)
    : privileged_(std::make_shared<PrivilegedAccess>()),
      tables_(MakeLinuxConnectionTables(privileged_)),
      identity_(MakeLinuxProcessIdentity(privileged_)),
      fileManager_(std::move(fileManager)) {
  // The window refreshes hundreds of thousands of rows for hours: large blocks go back whole.
  KeepLargeBlocksMapped();
}

std::string LinuxAppServices::ProgramFilePath() {
  return QCoreApplication::applicationFilePath().toStdString();
}

// The directory of the system's own administration programs.
std::string LinuxAppServices::SystemDirectory() {
  return "/usr/sbin";
}

std::string LinuxAppServices::UserConfigDirectory() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  // Trailing slashes are dropped, but a lone "/" is kept. For example, "/home/me/.config/" becomes
  // "/home/me/.config".
  while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
    dir.chop(1);
  return dir.toStdString();
}

void LinuxAppServices::OpenDocument(const std::string& path) {
  const std::string document = DocumentBesideOrInstalled(path);
  OpenOrSayWhy(QUrl::fromLocalFile(QString::fromStdString(document)));
}

void LinuxAppServices::OpenDocumentAt(const std::string& path, const std::string& section) {
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(DocumentBesideOrInstalled(path)));
  // The section becomes the URL fragment, e.g. "help.html#filters".
  url.setFragment(QString::fromStdString(section));
  OpenOrSayWhy(url);
}

void LinuxAppServices::OpenUrl(const std::string& url) {
  OpenOrSayWhy(QUrl(QString::fromStdString(url)));
}

// Without xdg-open the desktop opens nothing, and a click that does nothing looks broken.
void LinuxAppServices::OpenOrSayWhy(const QUrl& url) {
  if (QDesktopServices::openUrl(url))
    return;
  const std::string shown = url.toDisplayString().toStdString();
  // %1 is replaced by the URL as the user would read it.
  const std::string text = TrFormat(kNoOpenerText, {shown});
  auto* box =
      new QMessageBox(QMessageBox::Information, QString::fromLatin1(kMessageCaption),
                      QString::fromStdString(text), QMessageBox::Ok, QApplication::activeWindow());
  // The box deletes itself when closed; open() shows it window-modal and returns at once, so the
  // caller is not blocked.
  box->setAttribute(Qt::WA_DeleteOnClose);
  // The main window may stay on top of others; the box must show above it.
  box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  box->open();
}

void LinuxAppServices::CopyTextToClipboard(const std::string& utf8) {
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(QString::fromStdString(utf8));
}

void LinuxAppServices::ShowInFileManager(const std::string& path) {
  fileManager_.ShowItems(path);
}

void LinuxAppServices::ShowFileProperties(const std::string& path) {
  fileManager_.ShowItemProperties(path);
}

TerminateResult LinuxAppServices::TerminateProcess(std::uint32_t pid,
                                                   const std::string& expectedExePath,
                                                   std::uint64_t startTime) {
  // First tries a direct signal, passing along the expected program and start time and waiting up
  // to kExitWait.
  if (KillProcessStartedAt(pid, expectedExePath, startTime, kExitWait) == KillOutcome::Signalled)
    return TerminateResult::Ended;
  // Another account's process: its program cannot be read, or the signal was refused. The
  // helper checks the program and the process's start time again before it signals.
  switch (privileged_->EndProcess(pid, expectedExePath, startTime)
              .value_or(helper::EndProcessResult::kRefused)) {
    case helper::EndProcessResult::kEnded:
      return TerminateResult::Ended;
    case helper::EndProcessResult::kNotAuthorized:
      return TerminateResult::NotAllowed;
    default:
      return TerminateResult::CannotEnd;
  }
}

ConnectionCloseAbility LinuxAppServices::CloseAbility() {
  // Closing is offered only with the full view; the second field is always true here.
  return {HasFullView(), true};
}

CloseResult LinuxAppServices::CloseConnection(const ConnectionEnds& ends) {
  // No request can be built from these ends when CloseRequestOf returns nothing, and then the
  // result is CannotClose at once.
  const std::optional<helper::CloseConnectionRequest> request = CloseRequestOf(
      {ends.ipv6, ends.localIP, ends.localPort, ends.remoteIP, ends.remotePort, ends.socketId},
      SystemInterfaceIndex);
  if (!request)
    return CloseResult::CannotClose;
  const std::optional<helper::CloseConnectionResult> result =
      RunningAsRoot() ? helper::DestroyTcpConnection(*request)
                      : privileged_->CloseConnection(*request);
  if (result == helper::CloseConnectionResult::kClosed)
    return CloseResult::Closed;
  // An empty result matches neither value, so it gives CannotClose.
  return result == helper::CloseConnectionResult::kNotAuthorized ? CloseResult::NotAllowed
                                                                 : CloseResult::CannotClose;
}

bool LinuxAppServices::IsRegularFile(const std::string& path) {
  std::error_code error;
  // An empty path returns false without touching the filesystem; error_code keeps an unreadable
  // path from throwing.
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::vector<std::string> LinuxAppServices::SystemProgramDirectories() {
  return {"/usr/sbin", "/sbin", "/usr/lib/systemd", "/lib/systemd"};
}

namespace {

// Whether polkit's authority answers on the system bus, or the bus would start it.
bool PolkitOnSystemBus() {
  const QString name = QStringLiteral("org.freedesktop.PolicyKit1");
  QDBusConnectionInterface* bus = QDBusConnection::systemBus().interface();
  if (bus == nullptr)
    return false;
  // value() waits for the bus's reply. A service that is not running but can be activated still
  // counts.
  if (bus->isServiceRegistered(name).value())
    return true;
  return bus->activatableServiceNames().value().contains(name);
}

}  // namespace

void LinuxAppServices::ObtainFullView(std::function<void(bool obtained)> done) {
  // Root already sees every process, so done runs at once with success.
  if (RunningAsRoot()) {
    done(true);
    return;
  }
  std::vector<std::string> command = ElevatedHelperCommandFor(OwnProgramFilePath());
  // Without a helper command, the problem is recorded and done runs at once with failure.
  if (command.empty()) {
    SetFullViewProblem(Tr(kNoHelperProblem));
    done(false);
    return;
  }
  // Asked here, on the GUI thread, before pkexec waits on polkit.
  const bool polkitThere = PolkitOnSystemBus();
  // launch_ keeps the launch alive until StopObtainingFullView resets it or a new request replaces
  // it. The callback captures this, so these services must outlive the launch.
  launch_ = std::make_unique<HelperLaunch>(
      *privileged_, std::move(command), [this, polkitThere, done = std::move(done)](bool obtained) {
        // Success clears the problem. Failure chooses its text by whether polkit answered before
        // the launch.
        SetFullViewProblem(obtained ? std::string()
                                    : Tr(polkitThere ? kPolkitRefused : kPolkitNotRunning));
        done(obtained);
      });
}

void LinuxAppServices::SetFullViewProblem(std::string problem) {
  // The problem is written by the launch callback and read by FullViewProblem, so both take
  // problemMutex_.
  const std::lock_guard lock(problemMutex_);
  fullViewProblem_ = std::move(problem);
}

std::string LinuxAppServices::FullViewProblem() {
  const std::lock_guard lock(problemMutex_);
  // Returns a copy taken under the lock, never a reference to the shared string.
  return fullViewProblem_;
}

void LinuxAppServices::StopObtainingFullView() {
  launch_.reset();
}

bool LinuxAppServices::HasFullView() {
  // The full view means running as root or having the privileged helper available.
  return RunningAsRoot() || privileged_->Available();
}

void LinuxAppServices::ReturnFreeMemory() {
  ReturnFreeMemoryToSystem();
}

std::unique_ptr<IReverseLookup> LinuxAppServices::MakeReverseLookup() {
  // Without lookup settings there is no reverse lookup, and null is returned.
  return lookupSettings_ ? MakeAresReverseLookup(*lookupSettings_) : nullptr;
}

}  // namespace halvane
