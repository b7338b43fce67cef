/*
 * Collects the bytes of a remote stream on the feed's thread and parses them with a StreamReader.
 * Then it converts the newest complete refresh into TCP and UDP endpoint lists on request.
 * keptMutex_ guards the waiting bytes and the stop message. readerMutex_ guards the readers and
 * limits, and where both are held, readerMutex_ is taken first. Rows of one read that describe the
 * same process are given a single shared process block.
 */
#include "app/remote_rows.h"

#include <string>
#include <unordered_map>
#include <utility>

#include "connlist/protocol_text.h"
#include "connlist/tcp_state_text.h"
#include "view/row_diff.h"

namespace halvane {
namespace {

// A streamed row as an endpoint of the snapshot: the texts the writer's list showed.
Endpoint EndpointOf(ConnectionRow&& rec) {
  // Takes `rec` by rvalue and moves its texts and process ref out of it.
  Endpoint e;
  e.Ipv6 = IsIpv6Protocol(rec.Protocol.view());
  e.StateCode = rec.StateCode;
  e.LocalIP = std::move(rec.LocalIP);
  e.LocalPort = rec.LocalPort;
  e.RemoteIP = std::move(rec.RemoteIP);
  e.RemotePort = rec.RemotePort;
  e.Process = std::move(rec.Process);
  e.LocalService = std::move(rec.LocalService);
  e.RemoteService = std::move(rec.RemoteService);
  return e;
}

// The rows of one read that show the same process share one block.
class SharedProcesses {
 public:
  // The key packs the PID text, the names, the path, the description, the company and an owner
  // flag, plus the owner's details when there is an owner. Rows with equal keys end up with the
  // first such row's ref.
  void Share(ProcessRef& process) {
    key_.clear();
    const std::string pid = NumberText(process->PID);
    PackTexts(
        {pid, process->ProcessName, process->ProcessPath, process->Description, process->Company},
        key_);
    // The flag keeps a process without owner details apart from one whose details happen to pack
    // to the same text.
    key_.push_back(process->Owner ? '1' : '0');
    if (const OwnerDetails* owner = process->Owner.get()) {
      const std::string parent = NumberText(owner->ParentPID);
      const std::string started = TimeText(owner->Started);
      std::string details;
      PackTexts(
          {owner->User, owner->CommandLine, parent, owner->ParentName, started, owner->Service},
          details);
      key_ += details;
    }
    // try_emplace stores the first ref seen for a key; any later row with that key takes the
    // stored ref instead.
    const auto [at, added] = blocks_.try_emplace(key_, process);
    if (!added)
      process = at->second;
  }

 private:
  // Reused across calls to avoid building a fresh string per row.
  std::string key_;
  std::unordered_map<std::string, ProcessRef> blocks_;
};

}  // namespace

RemoteRows::RemoteRows(StreamLimits limits)
    : limits_(limits), current_(std::make_unique<StreamReader>(limits)) {}

void RemoteRows::SetLimits(const StreamLimits& limits) {
  const std::lock_guard reader(readerMutex_);
  limits_ = limits;
}

RemoteRows::~RemoteRows() = default;

bool RemoteRows::Feed(std::string_view bytes) {
  {
    const std::lock_guard lock(keptMutex_);
    kept_.append(bytes);
  }
  // When another caller holds the reader lock, this returns false and the bytes wait in kept_ for
  // the next FeedKept.
  std::unique_lock reader(readerMutex_, std::try_to_lock);
  return reader.owns_lock() && FeedKept();
}

bool RemoteRows::FeedKept() {
  std::string bytes;
  {
    const std::lock_guard lock(keptMutex_);
    // Swapping empties the buffer under a short lock, so parsing runs without keptMutex_ and Feed
    // can keep appending meanwhile.
    bytes.swap(kept_);
  }
  current_->Feed(bytes);
  NoteStop();
  // True only when the count changed since the last call; for example, with 2 seen and 3 now it
  // returns true and records 3.
  const bool completed = current_->CompleteRefreshes() != refreshesSeen_;
  refreshesSeen_ = current_->CompleteRefreshes();
  return completed;
}

void RemoteRows::NoteStop() {
  if (!current_->Stopped())
    return;
  // The stop message is stored under keptMutex_ because StopMessage reads it without the reader
  // lock.
  const std::lock_guard lock(keptMutex_);
  stopMessage_ = current_->StopReason();
}

void RemoteRows::StartNewStream() {
  const std::lock_guard reader(readerMutex_);
  // The old reader is kept only if it completed a refresh, so ReadRows can still show its rows
  // until the new stream completes one.
  if (current_->CompleteRefreshes() > 0)
    previous_ = std::move(current_);
  current_ = std::make_unique<StreamReader>(limits_);
  refreshesSeen_ = 0;
  const std::lock_guard lock(keptMutex_);
  kept_.clear();
  stopMessage_.reset();
}

bool RemoteRows::HasKeptBytes() const {
  const std::lock_guard lock(keptMutex_);
  return !kept_.empty();
}

std::optional<std::string> RemoteRows::StopMessage() const {
  const std::lock_guard lock(keptMutex_);
  return stopMessage_;
}

void RemoteRows::ReadRows(EndpointList& tcp, EndpointList& udp) {
  const std::lock_guard reader(readerMutex_);
  // Parses bytes that Feed left behind because the reader lock was busy.
  FeedKept();
  // If neither the current stream nor a kept earlier one completed a refresh, source is null and
  // both lists come back empty.
  const StreamReader* source = current_->CompleteRefreshes() > 0 ? current_.get() : previous_.get();
  tcp.clear();
  udp.clear();
  if (source == nullptr)
    return;
  SharedProcesses processes;
  // Each row is converted, given its shared process block, and then sorted into the TCP or UDP
  // list by its protocol text.
  for (const auto& [key, row] : source->Rows()) {
    ConnectionRow rec = ToRecord(row);
    processes.Share(rec.Process);
    const bool isTcp = IsTcpProtocol(rec.Protocol.view());
    (isTcp ? tcp : udp).push_back(EndpointOf(std::move(rec)));
  }
}

}  // namespace halvane
