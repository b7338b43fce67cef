#include "ui/qt/program_entry.h"

#include <QApplication>
#include <QDirIterator>
#include <QIcon>
#include <QMessageBox>
#include <QSessionManager>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/linux/program_file.h"
#include "platform/linux/single_instance.h"
#include "ui/qt/display_check.h"
#include "ui/qt/remote_window.h"
#include "ui/qt/window_assembly.h"
#include "ui/qt/window_style.h"

namespace halvane {

namespace {

constexpr const char* kApplicationTitle = "Halvane";
constexpr const char* kConsoleCompanion = "halvane-cli";
// The name of the installed desktop entry, its icon and its AppStream metadata.
constexpr const char* kDesktopFileName = "org.halvane.Halvane";

std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Prints the list with the console companion that lies beside the program.
int RunConsoleCompanion(int argc, char** argv) {
  const std::string companion = DirectoryOf(OwnProgramFilePath()) + "/" + kConsoleCompanion;
  std::cerr << "halvane: no display available, printing the connection list with "
            << kConsoleCompanion << " instead\n";
  std::vector<std::string> args{companion};
  args.insert(args.end(), argv + 1, argv + argc);
  const int error = ReplaceProcessWith(companion, args);
  std::cerr << "halvane: cannot start " << companion << ": " << std::strerror(error) << "\n";
  return 1;
}

// The program icon in every size the build drew of it, compiled into the program.
QIcon ProgramWindowIcon() {
  QIcon icon;
  QDirIterator sizes(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (sizes.hasNext())
    icon.addFile(sizes.next());
  return icon;
}

int RunMainWindow(QApplication& app) {
  UseFallbackIconTheme();
  // The remote hosts' windows live in this process, beside the one window of this machine,
  // and go with it.
  RemoteWindows remoteWindows;
  HalvaneWindowAssembly assembly;
  assembly.Surface().SetRemoteOpener(remoteWindows.Opener());
  MainWindow& window = assembly.Window();
  QObject::connect(&window, &MainWindow::Closed, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  QObject::connect(
      &app, &QGuiApplication::commitDataRequest, &window,
      [&window](QSessionManager& manager) { window.AskAtLogout(manager); }, Qt::DirectConnection);

  assembly.Form().OnCreate();  // the first picture of the window already shows the filled list
  window.CentreOnScreen();
  window.ShowAtPlace();
  return QApplication::exec();
}

}  // namespace

std::unique_ptr<QMessageBox> SecondCopyMessage() {
  auto box =
      std::make_unique<QMessageBox>(QMessageBox::NoIcon, QString::fromLatin1(kApplicationTitle),
                                    QStringLiteral("The program already start"), QMessageBox::Ok);
  // The first copy's window stays on top; the box must show above it to be seen at all.
  box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
  return box;
}

int RunHalvane(int argc, char** argv) {
  if (!DisplayAvailable(Environment("QT_QPA_PLATFORM"), Environment("DISPLAY"),
                        Environment("WAYLAND_DISPLAY")))
    return RunConsoleCompanion(argc, argv);

  QApplication app(argc, argv);
  // Only the name: a display name would be appended to every window caption.
  QApplication::setApplicationName(QString::fromLatin1(kApplicationTitle));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopFileName));
  QApplication::setWindowIcon(ProgramWindowIcon());
  UseLightPalette();

  const SingleInstanceLock guard(InstanceLockDirectory(Environment("XDG_RUNTIME_DIR")),
                                 kApplicationTitle);
  if (guard.state() == SingleInstanceLock::State::HeldByAnother) {
    SecondCopyMessage()->exec();
    return 0;
  }
  return RunMainWindow(app);
}

}  // namespace halvane
