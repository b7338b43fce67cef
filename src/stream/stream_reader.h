#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "connlist/connection_row.h"
#include "stream/json_value.h"

namespace halvane {

// The header line of a connection stream.
struct StreamHeader {
  std::int64_t protocol = 0;
  std::string host;
  std::string system;
  std::string halvane;
  double intervalSeconds = 0;  // 0: not given
};

// One row as the stream carries it: the record's fields by position in RecordFieldColumns().
struct StreamRow {
  std::vector<std::string> fields;
  std::uint32_t occurrence = 0;
};

// The row as a record of the list (owner details made from the fields).
ConnectionRow ToRecord(const StreamRow& row);

// Rebuilds the rows of a connection stream from its bytes, in pieces of any size. A line it
// cannot read is reported and skipped; a stream of a newer protocol, or one that does not start
// with a header, stops it. It never throws on what it reads.
class StreamReader {
 public:
  // Rows by key: the packed key fields, then the occurrence.
  using RowMap = std::map<std::string, StreamRow>;

  void Feed(std::string_view bytes);
  // The input ended: a last line without its '\n' is an error.
  void Finish();

  const std::optional<StreamHeader>& Header() const { return header_; }
  // The rows after the last complete refresh.
  const RowMap& Rows() const { return rows_; }
  std::uint64_t CompleteRefreshes() const { return completeRefreshes_; }
  // Whether nothing more is read (newer protocol, no header): the last error says why.
  bool Stopped() const { return stopped_; }
  // The errors so far, each naming its line; the first kMaxErrors are kept.
  static constexpr std::size_t kMaxErrors = 1000;
  const std::vector<std::string>& Errors() const { return errors_; }
  std::uint64_t ErrorCount() const { return errorCount_; }

 private:
  void ReadLine(std::string_view line);
  void ReadObject(const JsonValue& line);
  void ReadHeader(const JsonValue& line);
  bool CheckRefresh(const JsonValue& line);
  void ReadSnapshot(const JsonValue& line);
  void ReadDelta(const JsonValue& line);
  void Remove(const JsonValue& key);
  void Put(const JsonValue& row, bool adding, RowMap& into);
  void EndRefreshLine(const JsonValue& line);
  const JsonValue* ListOf(const JsonValue& line, std::string_view name);
  void Report(const std::string& message);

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
  std::vector<std::string> errors_;
  std::uint64_t errorCount_ = 0;
};

}  // namespace halvane
