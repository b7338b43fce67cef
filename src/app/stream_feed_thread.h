#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace halvane {

class RemoteRows;

// Feeds a remote host's stream to its rows on a thread of its own, so that reading the lines
// never holds the GUI thread up: the GUI thread only hands the bytes over as they come and
// takes small notices.
class StreamFeedThread {
 public:
  // Bytes handed over and not yet read; more means the host sends faster than they are read.
  // Above twice a 200,000-row first refresh, so a slow reader on a fast link still gets it.
  static constexpr std::size_t kMaxWaitingBytes = std::size_t{256} << 20;

  explicit StreamFeedThread(RemoteRows& rows);
  ~StreamFeedThread();
  StreamFeedThread(const StreamFeedThread&) = delete;
  StreamFeedThread& operator=(const StreamFeedThread&) = delete;

  // False, keeping nothing, when the bytes would pass kMaxWaitingBytes.
  bool Push(std::string_view bytes);

  struct Notices {
    std::uint64_t refreshes = 0;         // completed since the last Take
    std::optional<std::string> stopped;  // the rows stopped reading the stream: why
    bool busy = false;                   // bytes wait or are being read
  };
  Notices Take();
  // Drops the bytes waiting (a link that ended reads no more).
  void Drop();
  // Drops the bytes waiting and returns once the feed under way ended: a new stream may start.
  void Clear();
  // Returns once every byte handed over was read.
  void WaitUntilRead();

 private:
  void Run();
  void DropWaiting();  // with mutex_ held
  bool FeedOne(std::unique_lock<std::mutex>& lock);

  RemoteRows& rows_;
  std::mutex mutex_;
  std::condition_variable wake_;  // bytes came, or the end
  std::condition_variable idle_;  // nothing waits or is read
  std::deque<std::string> waiting_;
  std::size_t waitingBytes_ = 0;
  bool feeding_ = false;
  bool ending_ = false;
  std::uint64_t refreshes_ = 0;
  std::optional<std::string> stopped_;
  std::thread thread_;  // last: it starts once the rest is ready
};

}  // namespace halvane
