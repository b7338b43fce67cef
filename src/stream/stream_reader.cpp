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
std::optional<std::uint64_t> WholeNumberOf(const JsonValue* value, double limit) {
  if (value == nullptr || value->kind != JsonValue::Kind::Number || value->number < 0 ||
      value->number > limit || std::floor(value->number) != value->number)
    return std::nullopt;
  return static_cast<std::uint64_t>(value->number);
}

constexpr double kMaxOccurrence = std::numeric_limits<std::uint32_t>::max();
constexpr double kMaxRefresh = 9007199254740992.0;  // 2^53: every smaller whole number is exact

std::string MapKey(const std::vector<std::string_view>& keyTexts, std::uint32_t occurrence) {
  std::string key;
  PackTexts(keyTexts, key);
  key.append(reinterpret_cast<const char*>(&occurrence), sizeof occurrence);
  return key;
}

std::string_view StringMember(const JsonValue& object, std::string_view name) {
  const JsonValue* value = object.Find(name);
  return value != nullptr && value->IsString() ? std::string_view(value->text) : std::string_view();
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
  for (std::size_t f = 0; f < fields.size() && f < row.fields.size(); ++f) {
    WriteColumnText({rec, process, owner}, *fields[f], row.fields[f]);
    ownerKnown = ownerKnown || (IsOwnerField(*fields[f]) && !row.fields[f].empty());
  }
  if (ownerKnown)
    process.Owner = std::make_shared<const OwnerDetails>(std::move(owner));
  rec.Process = ProcessRef(std::make_shared<const ProcessRec>(std::move(process)));
  return rec;
}

void StreamReader::Report(const std::string& message) {
  ++errorCount_;
  if (errors_.size() < kMaxErrors)
    errors_.push_back(msg::AtLine(lineNumber_, message));
}

void StreamReader::Feed(std::string_view bytes) {
  while (!bytes.empty() && !stopped_) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    const bool complete = end != std::string_view::npos;
    bytes.remove_prefix(complete ? end + 1 : bytes.size());
    if (!skippingLongLine_ && pending_.size() + piece.size() > kMaxStreamLineBytes) {
      ++lineNumber_;
      Report(msg::LineTooLong());
      pending_.clear();
      pending_.shrink_to_fit();
      skippingLongLine_ = true;
    }
    if (skippingLongLine_) {
      skippingLongLine_ = !complete;
      continue;
    }
    if (!complete) {
      pending_.append(piece);
      continue;
    }
    ++lineNumber_;
    if (pending_.empty()) {
      ReadLine(piece);
    } else {
      pending_.append(piece);
      const std::string line = std::move(pending_);
      pending_.clear();
      ReadLine(line);
    }
  }
}

void StreamReader::Finish() {
  if (!pending_.empty() && !stopped_) {
    ++lineNumber_;
    Report(msg::CutOff());
  }
  pending_.clear();
}

void StreamReader::ReadLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  const JsonParse parse = ParseJson(line);
  if (!parse.value) {
    Report(msg::NotJson(parse.error + " @" + std::to_string(parse.offset)));
    return;
  }
  if (parse.value->kind != JsonValue::Kind::Object) {
    Report(msg::NotAnObject());
    return;
  }
  ReadObject(*parse.value);
}

void StreamReader::ReadObject(const JsonValue& line) {
  const JsonValue* type = line.Find("type");
  if (type == nullptr || !type->IsString()) {
    Report(msg::MissingType());
    return;
  }
  if (type->text == kStreamHeaderType) {
    ReadHeader(line);
  } else if (!header_) {
    Report(msg::HeaderFirst());
    stopped_ = true;
  } else if (type->text == kStreamSnapshotType) {
    ReadSnapshot(line);
  } else if (type->text == kStreamDeltaType) {
    ReadDelta(line);
  } else {
    Report(msg::UnknownType(type->text));
  }
}

void StreamReader::ReadHeader(const JsonValue& line) {
  if (header_) {
    Report(msg::SecondHeader());
    return;
  }
  const JsonValue* protocol = line.Find("protocol");
  const std::optional<std::uint64_t> number = WholeNumberOf(protocol, kMaxRefresh);
  if (!number || *number == 0) {
    Report(msg::BadProtocol());
    stopped_ = true;
    return;
  }
  if (static_cast<std::int64_t>(*number) > kStreamProtocol) {
    Report(msg::NewerProtocol(static_cast<std::int64_t>(*number)));
    stopped_ = true;
    return;
  }
  StreamHeader header;
  header.protocol = static_cast<std::int64_t>(*number);
  header.host = StringMember(line, "host");
  header.system = StringMember(line, "system");
  header.halvane = StringMember(line, "halvane");
  if (const JsonValue* interval = line.Find("interval");
      interval != nullptr && interval->kind == JsonValue::Kind::Number && interval->number > 0)
    header.intervalSeconds = interval->number;
  header_ = std::move(header);
}

// A line of the refresh after the last one, or the next line of the same refresh.
bool StreamReader::CheckRefresh(const JsonValue& line) {
  const std::optional<std::uint64_t> refresh = WholeNumberOf(line.Find("refresh"), kMaxRefresh);
  if (!refresh) {
    Report(msg::BadRefresh());
    return false;
  }
  const std::uint64_t expected = !lastRefresh_ ? *refresh : *lastRefresh_ + (inRefresh_ ? 0 : 1);
  if (*refresh != expected)
    Report(msg::RefreshGap(expected, *refresh));
  lastRefresh_ = refresh;
  return true;
}

const JsonValue* StreamReader::ListOf(const JsonValue& line, std::string_view name) {
  const JsonValue* list = line.Find(name);
  if (list != nullptr && list->kind != JsonValue::Kind::Array) {
    Report(msg::NotAList(name));
    return nullptr;
  }
  return list;
}

void StreamReader::EndRefreshLine(const JsonValue& line) {
  const JsonValue* more = line.Find("more");
  inRefresh_ = more != nullptr && more->kind == JsonValue::Kind::Bool && more->boolean;
  if (!inRefresh_)
    ++completeRefreshes_;
}

void StreamReader::ReadSnapshot(const JsonValue& line) {
  if (!CheckRefresh(line))
    return;
  if (!inSnapshot_)
    snapshot_.clear();
  inSnapshot_ = true;
  if (const JsonValue* rows = ListOf(line, "rows"))
    for (const JsonValue& row : rows->items)
      Put(row, true, snapshot_);
  EndRefreshLine(line);
  if (!inRefresh_) {
    rows_ = std::move(snapshot_);
    snapshot_.clear();
    inSnapshot_ = false;
  }
}

void StreamReader::ReadDelta(const JsonValue& line) {
  if (lastRefresh_ == std::nullopt || inSnapshot_) {
    Report(msg::DeltaBeforeSnapshot());
    return;
  }
  if (!CheckRefresh(line))
    return;
  if (const JsonValue* removed = ListOf(line, "removed"))
    for (const JsonValue& key : removed->items)
      Remove(key);
  if (const JsonValue* changed = ListOf(line, "changed"))
    for (const JsonValue& row : changed->items)
      Put(row, false, rows_);
  if (const JsonValue* added = ListOf(line, "added"))
    for (const JsonValue& row : added->items)
      Put(row, true, rows_);
  EndRefreshLine(line);
}

void StreamReader::Remove(const JsonValue& key) {
  const std::size_t keyFields = RowKeyColumns().size();
  if (key.kind != JsonValue::Kind::Array || key.items.size() != keyFields + 1) {
    Report(msg::BadKey());
    return;
  }
  std::vector<std::string_view> texts;
  for (std::size_t k = 0; k < keyFields; ++k) {
    if (!key.items[k].IsString()) {
      Report(msg::BadKey());
      return;
    }
    texts.push_back(key.items[k].text);
  }
  const std::optional<std::uint64_t> occurrence =
      WholeNumberOf(&key.items[keyFields], kMaxOccurrence);
  if (!occurrence) {
    Report(msg::BadKey());
    return;
  }
  if (rows_.erase(MapKey(texts, static_cast<std::uint32_t>(*occurrence))) == 0)
    Report(msg::UnknownKey());
}

// Adds a row (its key must be new) or replaces one (its key must be there).
void StreamReader::Put(const JsonValue& row, bool adding, RowMap& into) {
  if (row.kind != JsonValue::Kind::Object) {
    Report(msg::RowNotObject());
    return;
  }
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  StreamRow read;
  read.fields.resize(fields.size());
  for (std::size_t f = 0; f < fields.size(); ++f) {
    const JsonValue* value = row.Find(fields[f]->fieldName);
    if (value == nullptr)
      continue;
    if (!value->IsString()) {
      Report(msg::FieldNotText(fields[f]->fieldName));
      return;
    }
    read.fields[f] = value->text;
  }
  const std::optional<std::uint64_t> occurrence =
      WholeNumberOf(row.Find(kStreamOccurrenceName), kMaxOccurrence);
  if (!occurrence) {
    Report(msg::BadOccurrence());
    return;
  }
  read.occurrence = static_cast<std::uint32_t>(*occurrence);
  std::vector<std::string_view> keyTexts;
  for (std::size_t position : RowKeyPositions())
    keyTexts.push_back(read.fields[position]);
  std::string key = MapKey(keyTexts, read.occurrence);
  const auto found = into.find(key);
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
