/*
 * Tests DesktopFileManager, which asks a file manager over D-Bus to show a file or its properties
 * and otherwise opens the containing folder through a callback. PrivateBus runs a dbus-daemon on a
 * socket in a temporary directory, so the tests never use the desktop's session bus.
 * FakeFileManager registers on that bus as the file manager service and records each call as text.
 * The fixture connects a client, can start the fake, and collects the folders the fallback would
 * open in opened. Tests without a fake, with an erroring fake and with no bus at all check the
 * fallback.
 */
#include "ui/qt/file_manager.h"

#include <QMessageBox>
#include <QStandardPaths>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ui/qt/linux_app_services.h"

namespace halvane {
namespace {

constexpr int kBusWaitMs = 20000;  // only an upper bound: every wait ends on its event

// A session bus of the test's own: a dbus-daemon on a socket in a temporary directory.
class PrivateBus {
 public:
  PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // On any failure the constructor returns with address_ empty, so IsRunning reports false.
    if (daemon.isEmpty() || !dir_.isValid())
      return;
    const QString config = dir_.filePath(QStringLiteral("session.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
      return;
    // A session-type bus listening on a socket in the temporary directory, with a policy that lets
    // any connection send and own any name, so the fake can claim the service name.
    file.write(QStringLiteral(
                   "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                   "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                   "<auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n")
                   .arg(dir_.path())
                   .toUtf8());
    file.close();
    // --print-address writes the bus address as one line on stdout, and --nofork keeps the daemon
    // as this process's child so it can be killed.
    daemon_.start(daemon, {QStringLiteral("--config-file=") + config,
                           QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    if (!daemon_.waitForStarted(kBusWaitMs))
      return;
    // The empty body is intended: the loop only waits until a whole line is readable or a wait
    // times out.
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(kBusWaitMs)) {
    }
    // trimmed removes the newline; if nothing arrived, the address stays empty.
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }

  ~PrivateBus() {
    // Named connections are closed before the daemon is killed.
    for (const QString& name : names_)
      QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
      daemon_.kill();
      daemon_.waitForFinished(kBusWaitMs);
    }
  }

  bool IsRunning() const { return !address_.isEmpty(); }
  static bool DaemonInstalled() {
    return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty();
  }

  // A new connection to the bus under its own name.
  QDBusConnection Connect(const QString& name) {
    // The name is remembered so the destructor can close the connection.
    names_ << name;
    return QDBusConnection::connectToBus(address_, name);
  }

 private:
  QTemporaryDir dir_;
  QProcess daemon_;
  QString address_;
  QStringList names_;
};

// A file manager on the bus: it records each call of its interface and answers it, with an
// error while `failing` is set.
class FakeFileManager : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override {
    // Describes the two methods, each taking an array of strings and a string.
    return QStringLiteral(
        "<interface name=\"org.freedesktop.FileManager1\">"
        "<method name=\"ShowItems\"><arg type=\"as\" direction=\"in\"/>"
        "<arg type=\"s\" direction=\"in\"/></method>"
        "<method name=\"ShowItemProperties\"><arg type=\"as\" direction=\"in\"/>"
        "<arg type=\"s\" direction=\"in\"/></method></interface>");
  }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    // Messages for other interfaces are left unhandled.
    if (message.interface() != QLatin1String(DesktopFileManager::kInterface))
      return false;
    const QList<QVariant> args = message.arguments();
    QString call = message.member();
    if (args.size() == 2)
      call += QStringLiteral(" [") + args[0].toStringList().join(QLatin1Char('|')) +
              QStringLiteral("] [") + args[1].toString() + QStringLiteral("]");
    calls << call;
    // An error reply while failing is set makes the client see the call fail.
    connection.send(failing ? message.createErrorReply(QStringLiteral("org.example.Error.Failed"),
                                                       QStringLiteral("cannot show it"))
                            : message.createReply());
    return true;
  }

  QStringList calls;
  bool failing = false;
};

class FileManagerBusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing daemon skips the tests, but an installed one that did not start fails them.
    if (!PrivateBus::DaemonInstalled())
      GTEST_SKIP() << "dbus-daemon is not installed; these tests start a private session bus";
    ASSERT_TRUE(bus_.IsRunning()) << "the private session bus did not start";
    client_ = bus_.Connect(QStringLiteral("halvane-test-client"));
    ASSERT_TRUE(client_.isConnected());
  }

  void StartFileManager() {
    service_ = bus_.Connect(QStringLiteral("halvane-test-file-manager"));
    ASSERT_TRUE(service_.isConnected());
    // The object goes at kPath before the service name is claimed, so it is already there when the
    // name appears.
    ASSERT_TRUE(
        service_.registerVirtualObject(QLatin1String(DesktopFileManager::kPath), &fileManager_));
    ASSERT_TRUE(service_.registerService(QLatin1String(DesktopFileManager::kService)));
  }

  DesktopFileManager Manager() {
    // The fallback only records the folder, so nothing is really opened.
    return DesktopFileManager(client_, [this](const QUrl& folder) { opened << folder; });
  }

  bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kBusWaitMs); }

  PrivateBus bus_;
  // Placeholders by name only, not connected, until SetUp or StartFileManager replaces them.
  QDBusConnection client_{QStringLiteral("unset")};
  QDBusConnection service_{QStringLiteral("unset")};
  FakeFileManager fileManager_;
  QList<QUrl> opened;
};

TEST_F(FileManagerBusTest, ShowItemsAndShowItemPropertiesReceiveTheFileUri) {
  StartFileManager();
  DesktopFileManager manager = Manager();

  manager.ShowItems("/usr/lib/firefox/firefox");
  // A space, #, % and non-ASCII bytes in the path must all arrive percent-encoded.
  manager.ShowItemProperties("/opt/my app/程序#1%");

  ASSERT_TRUE(WaitFor([&] { return fileManager_.calls.size() == 2; }));
  EXPECT_EQ(fileManager_.calls,
            (QStringList{"ShowItems [file:///usr/lib/firefox/firefox] []",
                         "ShowItemProperties [file:///opt/my%20app/%E7%A8%8B%E5%BA%8F%231%25] "
                         "[]"}));
  // Both were answered: no folder was opened instead.
  QTest::qWait(0);
  // The empty wait lets pending events run, so a fallback set off by the replies would have
  // reached opened by now.
  EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FileManagerBusTest, TheLinuxServicesLocateAndShowPropertiesThroughTheFileManager) {
  StartFileManager();
  // LinuxAppServices passes both requests on to the file manager it is given.
  LinuxAppServices services(Manager());

  services.ShowInFileManager("/usr/bin/env");
  services.ShowFileProperties("/usr/bin/env");

  ASSERT_TRUE(WaitFor([&] { return fileManager_.calls.size() == 2; }));
  EXPECT_EQ(fileManager_.calls, (QStringList{"ShowItems [file:///usr/bin/env] []",
                                             "ShowItemProperties [file:///usr/bin/env] []"}));
}

// The offscreen platform, like a desktop without xdg-open, opens no address.
TEST_F(FileManagerBusTest, AnAddressNothingCanOpenIsSaidInAMessageBox) {
  // With xdg-open present the address would be handed to it instead of a box being shown.
  if (!QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
    GTEST_SKIP() << "xdg-open is installed: the address would open";
  LinuxAppServices services(Manager());
  services.OpenUrl("https://example.invalid/help");
  QMessageBox* box = nullptr;
  // OpenUrl returns with the box still visible, so it is found among the top-level widgets and
  // then deleted by the test.
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<QMessageBox*>(widget); found && found->isVisible())
      box = found;
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->text().contains(QStringLiteral("xdg-utils")));
  EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  delete box;
}

TEST_F(FileManagerBusTest, WithoutAFileManagerOnTheBusTheFolderOpens) {
  DesktopFileManager manager = Manager();

  manager.ShowItems("/usr/lib/firefox/firefox");
  manager.ShowItemProperties("/opt/my app/tool");

  // With no service holding the name, each call falls back to the file's parent directory.
  ASSERT_TRUE(WaitFor([&] { return opened.size() == 2; }));
  EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile("/usr/lib/firefox"),
                                 QUrl::fromLocalFile("/opt/my app")}));
}

TEST_F(FileManagerBusTest, AFileManagerThatAnswersWithAnErrorFallsBackToo) {
  StartFileManager();
  fileManager_.failing = true;
  DesktopFileManager manager = Manager();

  manager.ShowItems("/usr/bin/env");

  ASSERT_TRUE(WaitFor([&] { return opened.size() == 1; }));
  // The fake still recorded the single call; its error reply set off the fallback.
  EXPECT_EQ(fileManager_.calls.size(), 1);
  EXPECT_EQ(opened.front(), QUrl::fromLocalFile("/usr/bin"));
}

TEST(FileManagerTest, WithoutABusTheFolderOpensAtOnce) {
  QList<QUrl> opened;
  // A connection under an unknown name is not connected, so the fallback runs during the call and
  // no waiting is needed.
  DesktopFileManager manager(QDBusConnection(QStringLiteral("no-such-connection")),
                             [&](const QUrl& folder) { opened << folder; });

  manager.ShowItems("/usr/bin/env");
  manager.ShowItemProperties("/srv/data/report.txt");
  manager.ShowItems("");  // nothing to show

  // The empty path opened nothing, so only two folders appear.
  EXPECT_EQ(opened,
            (QList<QUrl>{QUrl::fromLocalFile("/usr/bin"), QUrl::fromLocalFile("/srv/data")}));
}

TEST(FileManagerTest, FileUrisArePercentEncoded) {
  EXPECT_EQ(DesktopFileManager::FileUri("/usr/bin/env"), "file:///usr/bin/env");
  // '/' stays as it is, while a space, ?, #, % and each byte of a non-ASCII character become %XX.
  EXPECT_EQ(DesktopFileManager::FileUri("/a b/ü?#%"), "file:///a%20b/%C3%BC%3F%23%25");
}

// A name that is not UTF-8 reaches the file manager byte for byte, not as replacement
// characters of a file that does not exist.
TEST(FileManagerTest, PathsThatAreNotUtf8KeepTheirBytes) {
  const std::string path = "/progs/lat\xE9/bad\xFFname";
  // Each byte that is not valid UTF-8 becomes its own %XX.
  EXPECT_EQ(DesktopFileManager::FileUri(path), "file:///progs/lat%E9/bad%FFname");
  // ContainingFolder drops the last path element and keeps the remaining bytes unchanged.
  EXPECT_EQ(DesktopFileManager::ContainingFolder(path).toEncoded(), "file:///progs/lat%E9");
}

}  // namespace
}  // namespace halvane
