/*
 * Rebuilds the current set of rows from the bytes of a connection stream. Feed cuts the bytes into
 * lines, holds an incomplete tail in pending_ and drops over-long lines as they pass; TakeLine
 * counts runs of unreadable lines; ReadLine parses each line and sends it by type to ReadHeader,
 * ReadSnapshot or ReadDelta. A snapshot is built in snapshot_ and replaces rows_ only on its last
 * line, while a delta edits rows_ in place through Remove and Put, both keyed by MapKey. Errors go
 * through Report; Stop also ends reading and drops the unfinished refresh.
 */
#include "stream/stream_reader.h"

#include <cmath>
#include <limits>

#include "stream/stream_messages.h"
#include "stream/stream_protocol.h"
#include "view/column_table.h"
#include "view/column_values.h"
#include "view/row_diff.h"

namespace halvane {
namespace msg = stream_messages;
namespace {

// A whole number in [0, limit], or none.
std::optional<std::uint64_t> WholeNumberOf(std::optional<double> number, double limit) {
  // NaN is rejected too, since floor(NaN) never equals NaN. Example: 3.0 gives 3, while 2.5 and -1
  // give none.
  if (!number || *number < 0 || *number > limit || std::floor(*number) != *number)
    return std::nullopt;
  return static_cast<std::uint64_t>(*number);
}

std::optional<double> NumberOf(const StreamScalar* value) {
  if (value == nullptr || value->kind != StreamScalar::Kind::Number)
    return std::nullopt;
  return value->number;
}

// An occurrence must fit the uint32 of StreamRow.occurrence before Put and Remove cast it.
constexpr double kMaxOccurrence = std::numeric_limits<std::uint32_t>::max();
constexpr double kMaxRefresh = 9007199254740992.0;  // 2^53: every smaller whole number is exact

// The raw bytes of the occurrence follow the packed key texts, so rows with equal key fields but
// different occurrences get different map keys; Put and Remove must build keys this same way to
// find each other's rows.
std::string MapKey(const std::vector<std::string_view>& keyTexts, std::uint32_t occurrence) {
  std::string key;
  PackTexts(keyTexts, key);
  key.append(reinterpret_cast<const char*>(&occurrence), sizeof occurrence);
  return key;
}

// A missing member, or one of another kind, gives an empty view. The view points into line, so
// ReadHeader copies it into strings.
std::string_view StringMember(const StreamLine& line, std::string_view name) {
  const StreamScalar* value = line.Find(name);
  return value != nullptr && value->kind == StreamScalar::Kind::String
             ? std::string_view(value->text)
             : std::string_view();
}

}  // namespace

// The process fields and the owner details go into one new block (owner details only when one
// is not empty), the others into the record.
ConnectionRow ToRecord(const StreamRow& row) {
  ConnectionRow rec;
  ProcessRec process;
  OwnerDetails owner;
  bool ownerKnown = false;
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  const std::vector<std::string_view> texts = row.Fields();
  // The loop stops at the shorter of the two lists, so a row with fewer fields leaves the rest at
  // their defaults.
  for (std::size_t f = 0; f < fields.size() && f < texts.size(); ++f) {
    WriteColumnText({rec, process, owner}, *fields[f], texts[f]);
    // ownerKnown stays true once set: one non-empty owner field is enough to attach the owner
    // details.
    ownerKnown = ownerKnown || (IsOwnerField(*fields[f]) && !texts[f].empty());
  }
  if (ownerKnown)
    process.Owner = std::make_shared<const OwnerDetails>(std::move(owner));
  rec.Process = ProcessRef(std::make_shared<const ProcessRec>(std::move(process)));
  return rec;
}

// Every error is counted, but only the first kMaxErrors texts are kept, so ErrorCount can exceed
// Errors().size().
void StreamReader::Report(const std::string& message) {
  ++errorCount_;
  if (errors_.size() < kMaxErrors)
    errors_.push_back(msg::AtLine(lineNumber_, message));
}

// The message becomes both an error and the stop reason. stopped_ makes Feed ignore all further
// bytes, and the held line and the unfinished snapshot are released, while rows_ keeps the last
// complete refresh.
void StreamReader::Stop(const std::string& message) {
  Report(message);
  stopReason_ = msg::AtLine(lineNumber_, message);
  stopped_ = true;
  pending_.clear();
  pending_.shrink_to_fit();
  // A refresh that never completes is never shown.
  snapshot_.clear();
}

// A long line is dropped as soon as it passes the limit; the rest of it up to its '\n' is
// skipped without being kept.
void StreamReader::Feed(std::string_view bytes) {
  // Each pass takes one piece up to the next '\n', or the rest of bytes. A chunk holding several
  // lines is handled in one call, and the loop quits as soon as a line stops the reader.
  while (!bytes.empty() && !stopped_) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    const bool complete = end != std::string_view::npos;
    bytes.remove_prefix(complete ? end + 1 : bytes.size());
    // The held bytes plus this piece are counted, so a line is refused once its total passes
    // maxLineBytes even across many Feed calls: with a limit of 10, 6 held plus a piece of 5 makes
    // 11. The line number advances here because this line never reaches TakeLine.
    if (!skippingLongLine_ && pending_.size() + piece.size() > limits_.maxLineBytes) {
      ++lineNumber_;
      pending_.clear();
      pending_.shrink_to_fit();
      skippingLongLine_ = true;
      Report(msg::LineTooLong(limits_.maxLineBytes));
      // An over-long line counts toward the run of unreadable lines.
      if (++junkLines_ >= limits_.maxJunkLines)
        Stop(msg::TooMuchJunk(junkLines_));
    }
    // Bytes are thrown away until a '\n' ends the long line; the piece holding that '\n' is
    // dropped too.
    if (skippingLongLine_) {
      skippingLongLine_ = !complete;
      continue;
    }
    if (!complete) {
      pending_.append(piece);
      continue;
    }
    ++lineNumber_;
    // With nothing held, a complete line is read straight from the input without copying.
    if (pending_.empty()) {
      TakeLine(piece);
    } else {
      pending_.append(piece);
      // pending_ is moved out before TakeLine, and the clear leaves it certainly empty for the
      // next line.
      const std::string line = std::move(pending_);
      pending_.clear();
      TakeLine(line);
    }
  }
}

void StreamReader::Finish() {
  // Only a tail that never got its '\n' is reported. A long line still being skipped holds nothing
  // in pending_, so it is not reported again.
  if (!pending_.empty() && !stopped_) {
    ++lineNumber_;
    Report(msg::CutOff());
  }
  pending_.clear();
}

// A line that is read resets the run of unreadable lines. The stopped_ check keeps a line that
// already stopped the reader from stopping it twice.
void StreamReader::TakeLine(std::string_view line) {
  if (ReadLine(line)) {
    junkLines_ = 0;
  } else if (++junkLines_ >= limits_.maxJunkLines && !stopped_) {
    Stop(msg::TooMuchJunk(junkLines_));
  }
}

bool StreamReader::ReadLine(std::string_view line) {
  // CRLF line ends are accepted by dropping one trailing '\r' before parsing.
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  const StreamLineRead read = ReadStreamLine(line, limits_.maxItemsPerLine);
  switch (read.outcome) {
    case StreamLineRead::Outcome::NotJson:
      Report(msg::NotJson(read.error));
      return false;
    case StreamLineRead::Outcome::NotAnObject:
      Report(msg::NotAnObject());
      return false;
    case StreamLineRead::Outcome::TooManyItems:
      Report(msg::TooManyItems(limits_.maxItemsPerLine));
      return false;
    case StreamLineRead::Outcome::Read:
      break;
  }
  const StreamScalar* type = read.line.Find("type");
  if (type == nullptr || type->kind != StreamScalar::Kind::String) {
    Report(msg::MissingType());
    return false;
  }
  // The header is matched before the header check below, so it can be the first line.
  if (type->text == kStreamHeaderType)
    return ReadHeader(read.line);
  // Any other line before the header stops the reader instead of being skipped.
  if (!header_) {
    Stop(msg::HeaderFirst());
    return false;
  }
  // line.size() is taken after the '\r' was dropped, and it is what counts toward maxRefreshBytes.
  if (type->text == kStreamSnapshotType)
    return ReadSnapshot(read.line, line.size());
  if (type->text == kStreamDeltaType)
    return ReadDelta(read.line, line.size());
  Report(msg::UnknownType(type->text));
  return false;
}

bool StreamReader::ReadHeader(const StreamLine& line) {
  if (header_) {
    Report(msg::SecondHeader());
    return false;
  }
  const std::optional<std::uint64_t> number =
      WholeNumberOf(NumberOf(line.Find("protocol")), kMaxRefresh);
  // A missing, zero, negative or fractional protocol stops the reader; kMaxRefresh only bounds the
  // number so that the casts are exact.
  if (!number || *number == 0) {
    Stop(msg::BadProtocol());
    return false;
  }
  if (static_cast<std::int64_t>(*number) > kStreamProtocol) {
    Stop(msg::NewerProtocol(static_cast<std::int64_t>(*number)));
    return false;
  }
  StreamHeader header;
  header.protocol = static_cast<std::int64_t>(*number);
  header.host = StringMember(line, "host");
  header.system = StringMember(line, "system");
  header.halvane = StringMember(line, "halvane");
  // A missing or non-positive interval leaves intervalSeconds at 0, meaning not given.
  if (const std::optional<double> interval = NumberOf(line.Find("interval"));
      interval && *interval > 0)
    header.intervalSeconds = *interval;
  header_ = std::move(header);
  return true;
}

// A line of the refresh after the last one, or the next line of the same refresh.
bool StreamReader::CheckRefresh(const StreamLine& line) {
  const std::optional<std::uint64_t> refresh =
      WholeNumberOf(NumberOf(line.Find("refresh")), kMaxRefresh);
  if (!refresh) {
    Report(msg::BadRefresh());
    return false;
  }
  // The first refresh line sets the numbering. After that a line must repeat the number while a
  // refresh is open (more was true), and add one otherwise: a last 7 with more expects 7, a
  // completed 7 expects 8. lastRefresh_ then takes the number found, so later lines are checked
  // against it.
  const std::uint64_t expected = !lastRefresh_ ? *refresh : *lastRefresh_ + (inRefresh_ ? 0 : 1);
  if (*refresh != expected)
    Report(msg::RefreshGap(expected, *refresh));
  lastRefresh_ = refresh;
  return true;
}

// The lines of a refresh that never completes cannot take more than the limit.
bool StreamReader::CountRefreshBytes(std::size_t bytes) {
  // refreshBytes_ returns to 0 only in EndRefreshLine, when a refresh completes.
  refreshBytes_ += bytes;
  if (refreshBytes_ <= limits_.maxRefreshBytes)
    return true;
  Stop(msg::RefreshTooLarge(limits_.maxRefreshBytes));
  return false;
}

bool StreamReader::RoomForRow(std::size_t rows) {
  if (rows < limits_.maxRefreshRows)
    return true;
  if (!stopped_)
    Stop(msg::TooManyRows(limits_.maxRefreshRows));
  return false;
}

const StreamListPart* StreamReader::ListOf(const StreamLine& line, StreamList list) {
  const StreamListPart& part = line.List(list);
  if (!part.present)
    return nullptr;
  if (!part.isArray) {
    Report(msg::NotAList(kStreamListNames[static_cast<std::size_t>(list)]));
    return nullptr;
  }
  return &part;
}

void StreamReader::EndRefreshLine(const StreamLine& line) {
  const StreamScalar* more = line.Find("more");
  inRefresh_ = more != nullptr && more->kind == StreamScalar::Kind::Bool && more->boolean;
  if (!inRefresh_) {
    ++completeRefreshes_;
    refreshBytes_ = 0;
  }
}

bool StreamReader::ReadSnapshot(const StreamLine& line, std::size_t bytes) {
  if (!CheckRefresh(line))
    return false;
  // Once the byte limit stops the reader, the line still counts as read, so the run of junk lines
  // is left alone.
  if (!CountRefreshBytes(bytes))
    return true;
  // Only a snapshot's first line starts from an empty map; its later lines add to it.
  if (!inSnapshot_)
    snapshot_.clear();
  inSnapshot_ = true;
  if (const StreamListPart* rows = ListOf(line, StreamList::Rows))
    for (const StreamItem& row : rows->items) {
      // Only snapshot_ is counted against maxRefreshRows. Reaching it stops the reader, and rows_
      // keeps the last complete refresh.
      if (!RoomForRow(snapshot_.size()))
        return true;
      Put(row, true, snapshot_);
    }
  // The refresh ends when more is absent or not true, and only then does the snapshot replace
  // rows_ whole.
  EndRefreshLine(line);
  if (!inRefresh_) {
    rows_ = std::move(snapshot_);
    snapshot_.clear();
    inSnapshot_ = false;
  }
  return true;
}

bool StreamReader::ReadDelta(const StreamLine& line, std::size_t bytes) {
  // A delta needs a finished snapshot to edit: lastRefresh_ is set by any refresh line, and
  // inSnapshot_ stays true while a snapshot's lines are still coming.
  if (lastRefresh_ == std::nullopt || inSnapshot_) {
    Report(msg::DeltaBeforeSnapshot());
    return false;
  }
  if (!CheckRefresh(line))
    return false;
  if (!CountRefreshBytes(bytes))
    return true;
  // Removals run first, then changes, then additions, so a key removed and added again in one line
  // is not a duplicate.
  if (const StreamListPart* removed = ListOf(line, StreamList::Removed))
    for (const StreamItem& key : removed->items)
      Remove(key);
  if (const StreamListPart* changed = ListOf(line, StreamList::Changed))
    for (const StreamItem& row : changed->items)
      Put(row, false, rows_);
  if (const StreamListPart* added = ListOf(line, StreamList::Added))
    for (const StreamItem& row : added->items) {
      // Changes replace rows and never raise the count, so only additions are checked against
      // maxRefreshRows.
      if (!RoomForRow(rows_.size()))
        return true;
      Put(row, true, rows_);
    }
  EndRefreshLine(line);
  return true;
}

void StreamReader::Remove(const StreamItem& key) {
  // A key must be an array of one text per RowKeyColumns() followed by a whole-number occurrence;
  // anything else is reported and ignored.
  const std::optional<std::uint64_t> occurrence = WholeNumberOf(key.occurrence, kMaxOccurrence);
  if (key.shape != StreamItem::Shape::Array || !key.keyShape ||
      key.texts.size() != RowKeyColumns().size() || !occurrence) {
    Report(msg::BadKey());
    return;
  }
  const std::vector<std::string_view> texts(key.texts.begin(), key.texts.end());
  // erase returns 0 when no row has this key.
  if (rows_.erase(MapKey(texts, static_cast<std::uint32_t>(*occurrence))) == 0)
    Report(msg::UnknownKey());
}

// Adds a row (its key must be new) or replaces one (its key must be there).
void StreamReader::Put(const StreamItem& row, bool adding, RowMap& into) {
  // Each failed check reports and drops only this row; the rest of the line is still read.
  if (row.shape != StreamItem::Shape::Object) {
    Report(msg::RowNotObject());
    return;
  }
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  if (row.badField) {
    // badField is a position in RecordFieldColumns(), so the report names that field.
    Report(msg::FieldNotText(fields[*row.badField]->fieldName));
    return;
  }
  const std::optional<std::uint64_t> occurrence = WholeNumberOf(row.occurrence, kMaxOccurrence);
  if (!occurrence) {
    Report(msg::BadOccurrence());
    return;
  }
  StreamRow read;
  PackTexts(std::vector<std::string_view>(row.texts.begin(), row.texts.end()), read.packed);
  read.occurrence = static_cast<std::uint32_t>(*occurrence);
  std::vector<std::string_view> keyTexts;
  // The key is taken from the row's own fields at RowKeyPositions(), so it matches what Remove
  // builds from a key array with the same texts and occurrence.
  for (std::size_t position : RowKeyPositions())
    keyTexts.push_back(row.texts[position]);
  std::string key = MapKey(keyTexts, read.occurrence);
  const auto found = into.find(key);
  // Adding needs a new key and replacing needs an existing one; a mismatch is reported and leaves
  // the map unchanged.
  if (adding && found != into.end()) {
    Report(msg::DuplicateKey());
  } else if (!adding && found == into.end()) {
    Report(msg::UnknownKey());
  } else if (adding) {
    into.emplace(std::move(key), std::move(read));
  } else {
    found->second = std::move(read);
  }
}

}  // namespace halvane
