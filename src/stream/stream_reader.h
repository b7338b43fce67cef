#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connlist/connection_row.h"
#include "stream/stream_line.h"
#include "stream/stream_protocol.h"
#include "view/row_diff.h"

namespace halvane {

// The header line of a connection stream.
struct StreamHeader {
  std::int64_t protocol = 0;
  std::string host;
  std::string system;
  std::string halvane;
  double intervalSeconds = 0;  // 0: not given
};

// One row as the stream carries it: the record's fields by position in RecordFieldColumns(),
// packed into one block (PackTexts), so a row held costs little more than its texts.
struct StreamRow {
  std::string packed;
  std::uint32_t occurrence = 0;

  std::vector<std::string_view> Fields() const { return UnpackFields(packed); }
};

// The row as a record of the list (owner details made from the fields).
ConnectionRow ToRecord(const StreamRow& row);

// What a stream may cost its reader before it is stopped or a line skipped.
struct StreamLimits {
  std::size_t maxLineBytes = kMaxStreamLineBytes;
  std::size_t maxItemsPerLine = kStreamItemsPerLine;
  // The rows a refresh may hold before it completes (with a snapshot's, those of the last one).
  std::uint64_t maxRefreshRows = 2'000'000;
  // The bytes of a refresh's lines before it completes.
  std::uint64_t maxRefreshBytes = std::uint64_t{1} << 30;
  // Lines in a row that cannot be read at all (not JSON, no known type, out of turn, ...).
  std::uint64_t maxJunkLines = 1000;
};

// Rebuilds the rows of a connection stream from its bytes, in pieces of any size. A line it
// cannot read is reported and skipped; a stream of a newer protocol, or one that does not start
// with a header, stops it. It never throws on what it reads.
class StreamReader {
 public:
  explicit StreamReader(StreamLimits limits = {}) : limits_(limits) {}

  // Rows by key: the packed key fields, then the occurrence.
  using RowMap = std::map<std::string, StreamRow>;

  void Feed(std::string_view bytes);
  // The input ended: a last line without its '\n' is an error.
  void Finish();

  const std::optional<StreamHeader>& Header() const { return header_; }
  // The rows after the last complete refresh.
  const RowMap& Rows() const { return rows_; }
  std::uint64_t CompleteRefreshes() const { return completeRefreshes_; }
  // Whether nothing more is read (newer protocol, no header, a limit passed): StopReason says why.
  bool Stopped() const { return stopped_; }
  const std::string& StopReason() const { return stopReason_; }
  // The bytes of a line not yet complete that the reader holds.
  std::size_t BufferedBytes() const { return pending_.size(); }
  // The errors so far, each naming its line; the first kMaxErrors are kept.
  static constexpr std::size_t kMaxErrors = 1000;
  const std::vector<std::string>& Errors() const { return errors_; }
  std::uint64_t ErrorCount() const { return errorCount_; }

 private:
  void TakeLine(std::string_view line);
  // Whether the line was read (its items may still hold errors).
  bool ReadLine(std::string_view line);
  bool ReadObject(const StreamLine& line);
  bool ReadHeader(const StreamLine& line);
  bool CheckRefresh(const StreamLine& line);
  bool ReadSnapshot(const StreamLine& line, std::size_t bytes);
  bool ReadDelta(const StreamLine& line, std::size_t bytes);
  bool CountRefreshBytes(std::size_t bytes);
  void Remove(const StreamItem& key);
  void Put(const StreamItem& row, bool adding, RowMap& into);
  bool RoomForRow(std::size_t rows);
  void EndRefreshLine(const StreamLine& line);
  const StreamListPart* ListOf(const StreamLine& line, StreamList list);
  void Report(const std::string& message);
  void Stop(const std::string& message);

  const StreamLimits limits_;
  std::string pending_;  // the start of a line not yet complete
  bool skippingLongLine_ = false;
  std::uint64_t lineNumber_ = 0;
  bool stopped_ = false;
  std::optional<StreamHeader> header_;
  RowMap rows_;
  RowMap snapshot_;  // a snapshot spread over several lines, until its last
  bool inSnapshot_ = false;
  bool inRefresh_ = false;  // a line said "more"
  std::optional<std::uint64_t> lastRefresh_;
  std::uint64_t completeRefreshes_ = 0;
  std::uint64_t refreshBytes_ = 0;  // of the refresh not yet complete
  std::uint64_t junkLines_ = 0;     // in a row, up to the last line
  std::string stopReason_;
  std::vector<std::string> errors_;
  std::uint64_t errorCount_ = 0;
};

}  // namespace halvane
