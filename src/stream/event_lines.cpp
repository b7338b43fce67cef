/*
 * Turns each refresh's connection rows into newline-ended JSON event lines. EventWriter keeps a
 * RowDiff over the event columns and asks it what was removed, changed and added since the last
 * refresh. It writes one line per removed or added row, and each line starts with the same header
 * for that refresh. Fields are packed and unpacked into texts, then cut to their column's stream
 * limit.
 */
#include "stream/event_lines.h"

#include <chrono>
#include <cstdio>

#include "stream/stream_fields.h"
#include "stream/stream_protocol.h"
#include "view/row_format.h"

namespace halvane {

const std::vector<const ColumnInfo*>& EventColumns() {
  // Built once, on first use: every record field except the Note column, in RecordFieldColumns
  // order. The diff and the line writer therefore agree on field positions.
  static const std::vector<const ColumnInfo*> kColumns = [] {
    std::vector<const ColumnInfo*> columns;
    for (const ColumnInfo* field : RecordFieldColumns())
      if (field->column != Column::Note)
        columns.push_back(field);
    return columns;
  }();
  return kColumns;
}

std::string CalendarTimeUtc(std::int64_t unixTime) {
  using namespace std::chrono;
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Flooring to days rounds down even before 1970, so the time of day stays within 0 to 86399. For
  // example, 86399 gives Thu Jan 01 23:59:59, and 86400 gives Fri Jan 02 00:00:00 1970 UTC.
  const sys_seconds time{seconds{unixTime}};
  const sys_days day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss<seconds> clock{time - day};
  char text[64];
  // c_encoding counts Sunday as 0, matching kDays; months run from 1 to 12, hence the minus one.
  std::snprintf(text, sizeof text, "%s %s %02u %02d:%02d:%02d %d UTC",
                kDays[weekday{day}.c_encoding()], kMonths[unsigned{date.month()} - 1],
                unsigned{date.day()}, static_cast<int>(clock.hours().count()),
                static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()), int{date.year()});
  return text;
}

EventWriter::EventWriter(std::string hostIdentifier)
    : diff_(EventColumns()), host_(std::move(hostIdentifier)) {}

void EventWriter::AppendLine(std::string& out, const char* action,
                             const std::vector<std::string_view>& texts,
                             const std::string& opening) const {
  out += opening;
  const std::vector<const ColumnInfo*>& columns = EventColumns();
  for (std::size_t c = 0; c < columns.size() && c < texts.size(); ++c)
    out += (c ? "," : "") + JsonString(columns[c]->fieldName) + ':' +
           CutJsonString(texts[c], StreamFieldLimit(*columns[c]));
  out += "},\"action\":\"" + std::string(action) + "\"}\n";
}

std::string EventWriter::Refresh(const std::vector<const ConnectionRow*>& rows,
                                 std::int64_t unixTime) {
  const RowDiff::Changes& changes = diff_.Next(rows);
  // Built once per refresh, so every line of a refresh shares its times and counter; the counter
  // rises by one per refresh, not per line.
  const std::string opening = "{\"name\":" + JsonString(kEventQueryName) +
                              ",\"hostIdentifier\":" + CutJsonString(host_, kMaxStreamTextBytes) +
                              ",\"calendarTime\":" + JsonString(CalendarTimeUtc(unixTime)) +
                              ",\"unixTime\":" + std::to_string(unixTime) +
                              ",\"epoch\":0,\"counter\":" + std::to_string(counter_++) +
                              ",\"numerics\":false,\"decorations\":{},\"columns\":{";
  std::string out;
  std::string packed;
  const auto appendAdded = [&](const ConnectionRow& rec) {
    PackFields(rec, EventColumns(), packed);
    AppendLine(out, "added", UnpackFields(packed), opening);
  };
  // Removed rows come first. Each changed row follows as its old fields removed and then its new
  // fields added, and new rows come last.
  for (const RowDiff::Gone& gone : changes.removed)
    AppendLine(out, "removed", UnpackFields(gone.before), opening);
  for (const RowDiff::Present& changed : changes.changed) {
    AppendLine(out, "removed", UnpackFields(changed.before), opening);
    appendAdded(*changed.row);
  }
  for (const RowDiff::Present& added : changes.added)
    appendAdded(*added.row);
  return out;
}

}  // namespace halvane
