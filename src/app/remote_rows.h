#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "snapshot/row_source.h"
#include "stream/stream_reader.h"

namespace halvane {

// The rows of a remote host's connection stream, for the refreshes of its window. One thread
// feeds the bytes as they come (the link's StreamFeedThread); a refresh reads the rows of the
// last complete refresh of the stream on its reading thread. Feeding never waits for a read:
// bytes that come while one runs are kept and read by the next feed or read.
class RemoteRows : public IRowSource {
 public:
  explicit RemoteRows(StreamLimits limits = {});
  ~RemoteRows() override;
  RemoteRows(const RemoteRows&) = delete;
  RemoteRows& operator=(const RemoteRows&) = delete;

  // The limits of the streams started from now on.
  void SetLimits(const StreamLimits& limits);
  // The feeding thread. True when the bytes completed a refresh of the stream (or earlier bytes
  // kept during a read did).
  bool Feed(std::string_view bytes);
  // Whether bytes wait for the next feed or read (a read ran while they came).
  bool HasKeptBytes() const;
  // A new connection: its stream starts with a header again. Until its first refresh is
  // complete, reads give the rows the last stream ended with.
  void StartNewStream();
  // The stream stopped being read (a newer protocol, no header, a limit): the reader's message.
  std::optional<std::string> StopMessage() const;

  // IRowSource, on the reading thread.
  void ReadRows(EndpointList& tcp, EndpointList& udp) override;

 private:
  bool FeedKept();  // with readerMutex_ held
  void NoteStop();  // with readerMutex_ held

  mutable std::mutex keptMutex_;  // guards kept_ and stopMessage_: held only for a moment
  std::string kept_;
  std::optional<std::string> stopMessage_;

  std::mutex readerMutex_;  // guards the readers and limits: held by a feed or a whole read
  StreamLimits limits_;
  std::unique_ptr<StreamReader> current_;
  std::unique_ptr<StreamReader> previous_;  // the last stream, until the current one has rows
  std::uint64_t refreshesSeen_ = 0;         // of current_
};

}  // namespace halvane
