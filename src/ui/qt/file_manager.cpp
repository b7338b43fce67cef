#include "ui/qt/file_manager.h"

#include <QCoreApplication>

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QStringList>

#include "app/file_uri.h"

namespace halvane {

namespace {

void OpenWithDesktop(const QUrl& folder) {
  QDesktopServices::openUrl(folder);
}

}  // namespace

DesktopFileManager::DesktopFileManager(QDBusConnection bus, OpenFolder openFolder)
    : bus_(std::move(bus)), openFolder_(openFolder ? std::move(openFolder) : OpenWithDesktop) {}

// Both from the path's bytes: a name that is not UTF-8 must reach the file manager unchanged.
QString DesktopFileManager::FileUri(const std::string& path) {
  return QString::fromLatin1(FileUriOfPath(path));
}

QUrl DesktopFileManager::ContainingFolder(const std::string& path) {
  return QUrl::fromEncoded(QByteArray::fromStdString(FileUriOfPath(ContainingFolderOf(path))));
}

void DesktopFileManager::ShowItems(const std::string& path) {
  Call("ShowItems", path);
}

void DesktopFileManager::ShowItemProperties(const std::string& path) {
  Call("ShowItemProperties", path);
}

void DesktopFileManager::Call(const char* method, const std::string& path) {
  if (path.empty() || path.front() != '/')
    return;  // nothing to show: program paths are absolute
  const QUrl folder = ContainingFolder(path);
  if (!bus_.isConnected()) {
    openFolder_(folder);
    return;
  }
  QDBusMessage message =
      QDBusMessage::createMethodCall(QString::fromLatin1(kService), QString::fromLatin1(kPath),
                                     QString::fromLatin1(kInterface), QString::fromLatin1(method));
  // The second argument is the startup notification id: none.
  message << QStringList{FileUri(path)} << QString();
  // The answer is awaited without blocking the window; a file manager that is started for the
  // call may take a moment. The application owns a watcher whose answer never came.
  auto* watcher =
      new QDBusPendingCallWatcher(bus_.asyncCall(message), QCoreApplication::instance());
  OpenFolder openFolder = openFolder_;
  QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                   [openFolder, folder](QDBusPendingCallWatcher* call) {
                     if (call->isError())
                       openFolder(folder);
                     call->deleteLater();
                   });
}

}  // namespace halvane
