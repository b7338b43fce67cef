/*
 * Writes a connection stream as JSON Lines. StreamWriter keeps a RowDiff between calls, and Header
 * builds the header line. Each Refresh asks the diff what changed, writing the first refresh as a
 * snapshot of every row and each later one as a delta of removed keys, changed rows and added
 * rows. LineBuilder splits a refresh into lines of at most kStreamItemsPerLine items and marks
 * every line but the last with more. Every text is cut to its field's limit by CutJsonString.
 */
#include "stream/stream_writer.h"

#include <cstdio>

#include "stream/stream_fields.h"
#include "stream/stream_protocol.h"
#include "view/column_values.h"
#include "view/row_format.h"

namespace halvane {
namespace {

// A removed row's key is written as an array of its key fields, cut to the same limits as in a
// row, then its occurrence: six strings and a number, as the reader's Remove expects.
void AppendKey(std::string& out, const RowDiff::Gone& gone) {
  const std::vector<std::string_view> texts = UnpackFields(gone.before);
  out += '[';
  for (std::size_t position : RowKeyPositions())
    out += CutJsonString(texts[position], StreamFieldLimit(*RecordFieldColumns()[position])) + ',';
  out += std::to_string(gone.occurrence) + ']';
}

// One line of a refresh: its opening, then `items` of the lists, each list a named array.
class LineBuilder {
 public:
  LineBuilder(std::string_view type, std::uint64_t refresh) : type_(type), refresh_(refresh) {}

  template <typename Item, typename Append>
  void AddList(std::string_view name, const std::vector<Item>& items, Append append) {
    for (const Item& item : items) {
      // A full line is closed with more before the next item, so 1200 items give lines of 500, 500
      // and 200. An exact multiple of 500 leaves no empty trailing line, since the check runs only
      // before an item.
      if (count_ == kStreamItemsPerLine)
        EndLine(true);
      // After a line break list_ is empty, so a list that spans lines reopens its named array on
      // the new line.
      if (list_ != name) {
        CloseList();
        Open();
        current_ += ",\"" + std::string(name) + "\":[";
        list_ = name;
      } else {
        current_ += ',';
      }
      append(current_, item);
      ++count_;
    }
  }

  // A refresh with no items still gives one line holding only type and refresh.
  std::string Finish() {
    EndLine(false);
    return std::move(lines_);
  }

 private:
  void Open() {
    if (!current_.empty())
      return;
    current_ = "{\"type\":\"" + std::string(type_) + "\",\"refresh\":" + std::to_string(refresh_);
  }
  void CloseList() {
    if (!list_.empty())
      current_ += ']';
    list_ = {};
  }
  // Open runs before the closing brace, so a line without items is still a complete object.
  void EndLine(bool more) {
    CloseList();
    Open();
    if (more)
      current_ += ",\"more\":true";
    lines_ += current_ + "}\n";
    current_.clear();
    count_ = 0;
  }

  std::string_view type_;
  std::uint64_t refresh_;
  std::string lines_, current_;
  std::string_view list_;
  std::size_t count_ = 0;
};

}  // namespace

void AppendStreamRow(std::string& out, const ConnectionRow& rec, std::uint32_t occurrence) {
  out += '{';
  for (const ColumnInfo* field : RecordFieldColumns())
    out += JsonString(field->fieldName) + ':' +
           CutJsonString(ColumnText(rec, *field), StreamFieldLimit(*field)) + ',';
  // The occurrence is the last member, after every field.
  out += '"' + std::string(kStreamOccurrenceName) + "\":" + std::to_string(occurrence) + '}';
}

StreamWriter::StreamWriter() : diff_(RecordFieldColumns()) {}

std::string StreamWriter::Header(const StreamSource& source) {
  char interval[32];
  // %g prints the interval in its shortest form: 2.0 gives 2, and 1.5 gives 1.5.
  std::snprintf(interval, sizeof interval, "%g", source.intervalSeconds);
  return "{\"type\":\"" + std::string(kStreamHeaderType) +
         "\",\"protocol\":" + std::to_string(kStreamProtocol) +
         ",\"host\":" + CutJsonString(source.host, kMaxStreamTextBytes) +
         ",\"system\":" + CutJsonString(source.system, kMaxStreamTextBytes) +
         ",\"halvane\":" + CutJsonString(source.halvane, kMaxStreamTextBytes) +
         ",\"interval\":" + interval + "}\n";
}

std::string StreamWriter::Refresh(const std::vector<const ConnectionRow*>& rows) {
  const RowDiff::Changes& changes = diff_.Next(rows);
  // refresh_ counts calls, so only the first refresh becomes a snapshot.
  std::string lines = refresh_ == 0 ? Snapshot(changes.added) : Delta(changes);
  ++refresh_;
  return lines;
}

namespace {

void AppendPresent(std::string& out, const RowDiff::Present& present) {
  AppendStreamRow(out, *present.row, present.occurrence);
}

}  // namespace

// At the first refresh the diff finds every row added, numbered in list order.
std::string StreamWriter::Snapshot(const std::vector<RowDiff::Present>& rows) const {
  LineBuilder line(kStreamSnapshotType, refresh_);
  line.AddList("rows", rows, AppendPresent);
  return line.Finish();
}

std::string StreamWriter::Delta(const RowDiff::Changes& changes) const {
  LineBuilder line(kStreamDeltaType, refresh_);
  line.AddList("removed", changes.removed, AppendKey);
  line.AddList("changed", changes.changed, AppendPresent);
  line.AddList("added", changes.added, AppendPresent);
  return line.Finish();
}

}  // namespace halvane
