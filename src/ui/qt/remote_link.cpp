#include "ui/qt/remote_link.h"

#include <QStringList>
#include <QTimer>
#include <cstdlib>

#include "app/ssh_destination.h"
#include "view/visible_text.h"

namespace halvane {
namespace {

constexpr std::size_t kMaxErrorBytes = 4096;
constexpr int kStopWaitMs = 2000;
// Bytes that came while a refresh read the rows are fed again this much later.
constexpr int kKeptBytesRetryMs = 50;

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The last line ssh wrote that holds anything, as text a label may show.
std::string LastLine(const std::string& errors) {
  const std::size_t end = errors.find_last_not_of("\r\n");
  if (end == std::string::npos)
    return {};
  const std::size_t newline = errors.rfind('\n', end);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return VisibleText(std::string_view(errors).substr(start, end + 1 - start));
}

}  // namespace

RemoteLink::RemoteLink(std::string destination, RemoteRows& rows, TFormNetrova& form,
                       QObject* parent)
    : QObject(parent), destination_(std::move(destination)), rows_(rows), form_(form) {
  process_.setStandardInputFile(QProcess::nullDevice());
  connect(&process_, &QProcess::readyReadStandardOutput, this, &RemoteLink::ReadOutput);
  connect(&process_, &QProcess::readyReadStandardError, this, &RemoteLink::ReadErrors);
  connect(&process_, &QProcess::finished, this, &RemoteLink::Ended);
  connect(&process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
    if (error == QProcess::FailedToStart) {
      errors_ = process_.errorString().toStdString();
      Ended();
    }
  });
}

RemoteLink::~RemoteLink() {
  Stop();
}

void RemoteLink::Start() {
  if (Running())
    return;
  const ProgramCall call = RemoteStreamCall(destination_, EnvironmentVariable);
  QStringList arguments;
  for (const std::string& argument : call.arguments)
    arguments << QString::fromStdString(argument);
  rows_.StartNewStream();
  streaming_ = false;
  refused_ = false;
  stopping_ = false;
  errors_.clear();
  Show(LinkState::Connecting);
  process_.start(QString::fromStdString(call.program), arguments);
}

void RemoteLink::Stop() {
  stopping_ = true;
  if (!Running())
    return;
  process_.kill();
  process_.waitForFinished(kStopWaitMs);
}

void RemoteLink::ReadOutput() {
  const QByteArray bytes = process_.readAllStandardOutput();
  if (refused_ || bytes.isEmpty())
    return;
  if (!streaming_) {
    streaming_ = true;
    Show(LinkState::Streaming);
  }
  Take(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void RemoteLink::Take(std::string_view bytes) {
  const bool completed = rows_.Feed(bytes);
  if (const std::optional<std::string> refusal = rows_.StopMessage()) {
    refused_ = true;
    Show(LinkState::Refused, *refusal);
    process_.kill();
    return;
  }
  if (completed)
    form_.HandleEvent([this] { form_.BTNRefreshClick(); });
  if (rows_.HasKeptBytes() && !retryPending_) {
    retryPending_ = true;
    QTimer::singleShot(kKeptBytesRetryMs, this, [this] {
      retryPending_ = false;
      if (!refused_)
        Take({});
    });
  }
}

void RemoteLink::ReadErrors() {
  errors_ += process_.readAllStandardError().toStdString();
  if (errors_.size() > kMaxErrorBytes)
    errors_.erase(0, errors_.size() - kMaxErrorBytes);
}

void RemoteLink::Ended() {
  if (stopping_ || refused_)
    return;
  ReadErrors();
  Show(LinkState::Lost, LastLine(errors_));
}

void RemoteLink::Show(LinkState state, const std::string& detail) {
  form_.HandleEvent([&] { form_.LinkChanged(state, detail); });
}

}  // namespace halvane
