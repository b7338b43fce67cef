/*
 * Drives the ssh process that carries a remote host's stream. Start resets the feed, rows and
 * flags before launching. Output goes into the feed thread, and the GUI thread polls its notices
 * every kNoticeMs while bytes are waiting. A stop notice or a full feed refuses the stream and
 * kills ssh. An unexpected end is reported as Lost only after the feed has drained.
 * ControllerLinkWindow passes each link call to the controller as an event.
 */
#include "app/remote_link_core.h"

#include "app/main_window_controller.h"
#include "app/remote_rows.h"
#include "app/remote_texts.h"
#include "text/ui_text.h"
#include "view/visible_text.h"

namespace halvane {
namespace {

constexpr std::size_t kMaxErrorBytes = 4096;

}  // namespace

// For example, for "a\nb\r\n\n", end points at 'b', the newline before it is at 1, and the result
// is "b". Text that is empty or holds only line breaks gives an empty string.
std::string LastErrorLine(const std::string& errors) {
  const std::size_t end = errors.find_last_not_of("\r\n");
  if (end == std::string::npos)
    return {};
  const std::size_t newline = errors.rfind('\n', end);
  const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
  return VisibleText(std::string_view(errors).substr(start, end + 1 - start));
}

void ControllerLinkWindow::LinkChanged(LinkState state, const std::string& detail) {
  controller_.HandleEvent([&] { controller_.LinkChanged(state, detail); });
}

void ControllerLinkWindow::StreamRefreshed() {
  controller_.HandleEvent([this] { controller_.OnRefreshClicked(); });
}

std::uint64_t ControllerLinkWindow::MaxRefreshRows() const {
  return controller_.Options().RemoteMaxRows();
}

RemoteLinkCore::RemoteLinkCore(std::string destination, RemoteRows& rows, ILinkProcess& process,
                               ILinkWindow& window, EnvironmentLookup environment)
    : destination_(std::move(destination)),
      rows_(rows),
      process_(process),
      window_(window),
      environment_(std::move(environment)),
      feed_(rows) {}

void RemoteLinkCore::Start() {
  // The flags below are reset only when a new process actually starts.
  if (Running())
    return;
  const ProgramCall call = RemoteStreamCall(destination_, environment_);
  feed_.Clear();
  StreamLimits limits;
  // The row limit is read again at each start, so a changed option applies to the next stream.
  limits.maxRefreshRows = window_.MaxRefreshRows();
  rows_.SetLimits(limits);
  rows_.StartNewStream();
  streaming_ = false;
  refused_ = false;
  stopping_ = false;
  ended_ = false;
  errors_.clear();
  window_.LinkChanged(LinkState::Connecting, {});
  process_.Start(call);
}

void RemoteLinkCore::Stop() {
  stopping_ = true;
  if (Running())
    process_.Kill();
}

void RemoteLinkCore::OutputCame(std::string_view bytes) {
  // After a refusal, output is ignored until the next Start clears refused_.
  if (refused_ || bytes.empty())
    return;
  if (!streaming_) {
    streaming_ = true;
    window_.LinkChanged(LinkState::Streaming, {});
  }
  // When the feed cannot take the bytes, the stream is refused as too fast.
  if (!feed_.Push(bytes))
    return Refuse(Tr(kLinkTooFast));
  LookLater();
}

void RemoteLinkCore::TakeNotices() {
  const StreamFeedThread::Notices notices = feed_.Take();
  if (notices.stopped)
    return Refuse(*notices.stopped);
  if (notices.refreshes > 0)
    window_.StreamRefreshed();
  // The feed is still busy: look again. Lost is said only once it is idle, so the last rows sent
  // get merged first.
  if (notices.busy)
    LookLater();
  else if (ended_ && !stopping_)
    SayLost();
}

void RemoteLinkCore::LookLater() {
  // At most one look is pending at a time.
  if (lookPending_)
    return;
  lookPending_ = true;
  process_.RunLater(kNoticeMs, [this] {
    lookPending_ = false;
    // A look scheduled before a refusal does nothing when it runs.
    if (!refused_)
      TakeNotices();
  });
}

void RemoteLinkCore::Refuse(const std::string& reason) {
  refused_ = true;
  feed_.Drop();
  window_.LinkChanged(LinkState::Refused, reason);
  process_.Kill();
}

void RemoteLinkCore::ErrorsCame(std::string_view bytes) {
  errors_ += bytes;
  // Only the last 4096 bytes are kept; with 5000 bytes, the first 904 are erased.
  if (errors_.size() > kMaxErrorBytes)
    errors_.erase(0, errors_.size() - kMaxErrorBytes);
}

void RemoteLinkCore::FailedToStart(const std::string& reason) {
  // The start failure's reason replaces any earlier output, so it becomes the line shown with
  // Lost.
  errors_ = reason;
  Ended();
}

void RemoteLinkCore::Ended() {
  // A stop or a refusal killed the process itself, so its end is not reported as lost.
  if (stopping_ || refused_)
    return;
  ended_ = true;
  TakeNotices();
}

void RemoteLinkCore::SayLost() {
  // Cleared so that a later look does not report the loss a second time.
  ended_ = false;
  window_.LinkChanged(LinkState::Lost, LastErrorLine(errors_));
}

}  // namespace halvane
