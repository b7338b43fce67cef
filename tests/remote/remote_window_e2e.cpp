// A remote host's window over a real sshd on 127.0.0.1, which run_sshd_test.sh set up: the
// destination, sshd's configuration and the log of every ssh started come in the environment.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/linux/unique_fd.h"
#include "stream/stream_messages.h"
#include "ui/qt/remote_window.h"

namespace halvane {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Long enough for a loaded machine: sshd, the login and the first refresh of the list.
constexpr int kWaitMs = 60000;

// How often a wait looks whether what it waits for came.
constexpr int kCheckMs = 100;

// Runs the event loop until `done` holds, for at most `ms`; whether it held. The loop waits for
// events as the program's own loop does, so ssh's output is read as fast as it comes.
// QTest::qWaitFor sleeps 10 ms after each pass over the pending events, and a pass reads at most
// one pipe-full (64 KiB): a machine with a large connection table (another program's hundred
// thousand loopback connections make a first refresh of over 100 MB) took over a minute to
// stream, where the window itself takes seconds.
bool WaitFor(const std::function<bool()>& done, int ms) {
  if (done())
    return true;
  const QDeadlineTimer deadline(ms);
  QEventLoop loop;
  QTimer check;
  bool held = false;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    held = done();
    if (held || deadline.hasExpired())
      loop.quit();
  });
  check.start(kCheckMs);
  loop.exec();
  return held;
}

// A TCP listener of this process on 127.0.0.1, on a port the system chose.
struct Listener {
  UniqueFd fd;
  std::uint16_t port = 0;
};

Listener ListenOnLoopback() {
  Listener listener{UniqueFd(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))};
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listener.fd.get(), reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(listener.fd.get(), 1) != 0 ||
      ::getsockname(listener.fd.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return {};
  listener.port = ntohs(address.sin_port);
  return listener;
}

// The parent of a process, from /proc; 0 when it is gone.
pid_t ParentOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos)
    return 0;
  std::istringstream rest(line.substr(close + 2));
  char state = 0;
  pid_t parent = 0;
  rest >> state >> parent;
  return parent;
}

// The processes below `root`: the sessions sshd forked and what they run.
std::vector<pid_t> DescendantsOf(pid_t root) {
  std::vector<pid_t> found{root};
  for (std::size_t i = 0; i < found.size(); ++i)
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
      bool number = false;
      const pid_t pid = entry.toInt(&number);
      if (number && ParentOf(pid) == found[i])
        found.push_back(pid);
    }
  found.erase(found.begin());
  return found;
}

class RemoteWindowE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    destination_ = Variable("HALVANE_TEST_DESTINATION");
    if (destination_.empty())
      GTEST_SKIP() << "run through run_sshd_test.sh";
    StartSshd();
  }
  void TearDown() override { StopSshd(); }

  void StartSshd() {
    sshd_ = std::make_unique<QProcess>();
    sshd_->setProcessChannelMode(QProcess::ForwardedChannels);
    sshd_->start(QStringLiteral("/usr/sbin/sshd"),
                 {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"),
                  QString::fromStdString(Variable("HALVANE_TEST_SSHD_CONFIG"))});
    ASSERT_TRUE(sshd_->waitForStarted(kWaitMs));
    // sshd listens once it wrote its PID file.
    const QString pidFile = QString::fromStdString(Variable("HALVANE_TEST_SSHD_PID"));
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(pidFile); }, kWaitMs));
  }

  // sshd and every session it runs: the link is cut as when the host goes away.
  void StopSshd() {
    if (!sshd_)
      return;
    const pid_t root = static_cast<pid_t>(sshd_->processId());
    for (const pid_t pid : DescendantsOf(root))
      ::kill(pid, SIGKILL);
    sshd_->kill();
    sshd_->waitForFinished(kWaitMs);
    sshd_.reset();
    QFile::remove(QString::fromStdString(Variable("HALVANE_TEST_SSHD_PID")));
  }

  // Whether the window shows the listener with this process's PID.
  static bool ShowsListener(MainWindowController& form, std::uint16_t port) {
    const auto pid = static_cast<std::uint32_t>(::getpid());
    for (std::size_t i = 0; i < form.ViewModel().RowCount(); ++i) {
      const ConnectionRow& rec = form.ViewModel().RowAt(i)->record;
      if (rec.LocalPort == port && rec.Process->PID == pid && !rec.Closed)
        return true;
    }
    return false;
  }

  // What the window shows, for a failed wait.
  static std::string State(RemoteWindow& window) {
    return "rows " + std::to_string(window.Form().ViewModel().RowCount()) + ", link note \"" +
           window.Window().PLink->linkNote->text().toStdString() + "\", ssh " +
           (window.Link().Running() ? "running" : "ended");
  }

  static void Picture(RemoteWindow& window, const char* name) {
    const std::string dir = Variable("HALVANE_SCREENSHOT_DIR");
    if (!dir.empty())
      window.Window().grab().save(QString::fromStdString(dir + "/" + name));
  }

  static std::string SshCalls() {
    std::ifstream in(Variable("HALVANE_TEST_SSH_CALLS"));
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string destination_;
  std::unique_ptr<QProcess> sshd_;
};

TEST_F(RemoteWindowE2E, StreamsLosesAndReconnects) {
  const Listener first = ListenOnLoopback();
  ASSERT_NE(first.port, 0);
  RemoteWindows windows;
  ASSERT_TRUE(windows.Open(destination_));
  RemoteWindow& window = *windows.Windows().front();
  LinkBar& top = *window.Window().PLink;
  EXPECT_EQ(window.Window().windowTitle().toStdString(),
            "Halvane V2.5(网络连接查看器) - " + destination_);
  ASSERT_TRUE(WaitFor([&] { return ShowsListener(window.Form(), first.port); }, kWaitMs))
      << State(window);
  EXPECT_FALSE(top.isVisible());
  EXPECT_FALSE(window.Window().bottomPanel->endProcessButton->isEnabled());
  Picture(window, "remote-window.png");

  StopSshd();
  ASSERT_TRUE(WaitFor([&] { return top.reconnectButton->isVisible(); }, kWaitMs)) << State(window);
  EXPECT_NE(top.linkNote->text().toStdString().find("与 " + destination_ + " 的连接已断开"),
            std::string::npos)
      << top.linkNote->text().toStdString();
  EXPECT_TRUE(ShowsListener(window.Form(), first.port));  // the last rows stay
  Picture(window, "remote-window-lost.png");

  StartSshd();
  const Listener second = ListenOnLoopback();
  top.reconnectButton->click();
  ASSERT_TRUE(WaitFor([&] { return ShowsListener(window.Form(), second.port); }, kWaitMs))
      << State(window);
  EXPECT_FALSE(top.isVisible());
  window.Window().close();
}

// The remote side speaks a protocol this window does not know: it says so and ends ssh.
TEST_F(RemoteWindowE2E, ANewerProtocolIsRefusedWithItsMessage) {
  const QByteArray command = qgetenv("HALVANE_REMOTE_COMMAND");
  qputenv("HALVANE_REMOTE_COMMAND",
          "printf '%s\\n' '{\"type\":\"header\",\"protocol\":2,\"host\":\"later\","
          "\"system\":\"Linux\",\"halvane\":\"3.0\",\"interval\":1}'; sleep 60");
  RemoteWindows windows;
  const bool opened = windows.Open(destination_);
  qputenv("HALVANE_REMOTE_COMMAND", command);
  ASSERT_TRUE(opened);
  RemoteWindow& window = *windows.Windows().front();
  LinkBar& top = *window.Window().PLink;
  const QString refusal =
      QString::fromStdString(stream_messages::AtLine(1, stream_messages::NewerProtocol(2)));
  ASSERT_TRUE(WaitFor([&] { return top.linkNote->text() == refusal; }, kWaitMs)) << State(window);
  EXPECT_TRUE(WaitFor([&] { return !window.Link().Running(); }, kWaitMs)) << State(window);
  EXPECT_FALSE(top.reconnectButton->isVisible());  // the same program would be refused again
  EXPECT_EQ(window.Form().ViewModel().RowCount(), 0u);
  window.Window().close();
}

TEST_F(RemoteWindowE2E, ADestinationThatCouldBeAnOptionStartsNoSsh) {
  const std::string callsBefore = SshCalls();
  RemoteWindows windows;
  for (const char* destination : {"-oProxyCommand=touch /tmp/x", "-v", "halvane test", "a\tb"})
    EXPECT_FALSE(windows.Open(destination)) << destination;
  EXPECT_TRUE(windows.Windows().empty());
  EXPECT_EQ(SshCalls(), callsBefore);
}

}  // namespace
}  // namespace halvane

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
