/*
 * Runs the link's program in a QProcess and turns the process's signals into calls on
 * RemoteLinkCore, which in turn drives the process through the private ILinkProcess methods Start,
 * Kill and RunLater. Standard output goes to OutputCame, standard error to ErrorsCame, the exit to
 * Ended and a failed start to FailedToStart.
 */
#include "ui/qt/remote_link.h"

#include <QStringList>
#include <QTimer>
#include <cstdlib>

namespace halvane {
namespace {

// Kill blocks the GUI thread at most this long while waiting for the process.
constexpr int kStopWaitMs = 2000;

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

// window_ is declared before core_, so it is built first and can be handed to core_. The
// environment lookup tells an unset variable (nullopt) from an empty one.
RemoteLink::RemoteLink(std::string destination, RemoteRows& rows, MainWindowController& form,
                       QObject* parent)
    : QObject(parent),
      window_(form),
      core_(std::move(destination), rows, *this, window_, EnvironmentVariable) {
  // The child gets end-of-file on input instead of sharing the program's standard input.
  process_.setStandardInputFile(QProcess::nullDevice());
  connect(&process_, &QProcess::readyReadStandardOutput, this, [this] {
    const QByteArray bytes = process_.readAllStandardOutput();
    core_.OutputCame(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  });
  connect(&process_, &QProcess::readyReadStandardError, this, &RemoteLink::ReadErrors);
  connect(&process_, &QProcess::finished, this, [this] {
    // Drained first, so error text that came with the exit reaches the core before it learns the
    // process ended.
    ReadErrors();
    core_.Ended();
  });
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    // Only a failed start is passed on; this handler ignores other process errors.
    if (error == QProcess::FailedToStart)
      core_.FailedToStart(process_.errorString().toStdString());
  });
}

RemoteLink::~RemoteLink() {
  // Runs while process_ still exists: members are destroyed after this body, core_ first and
  // process_ last.
  core_.Stop();
}

void RemoteLink::Start(const ProgramCall& call) {
  QStringList arguments;
  for (const std::string& argument : call.arguments)
    arguments << QString::fromStdString(argument);
  // Asynchronous; a start failure arrives later through errorOccurred.
  process_.start(QString::fromStdString(call.program), arguments);
}

void RemoteLink::Kill() {
  process_.kill();
  process_.waitForFinished(kStopWaitMs);
}

void RemoteLink::RunLater(int delayMs, std::function<void()> task) {
  // With this as context, the task is dropped if the link is destroyed before the delay ends.
  QTimer::singleShot(delayMs, this, std::move(task));
}

void RemoteLink::ReadErrors() {
  const QByteArray bytes = process_.readAllStandardError();
  core_.ErrorsCame(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace halvane
