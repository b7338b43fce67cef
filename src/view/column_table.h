#pragma once
#include <array>
#include <string_view>
#include <vector>

#include "connlist/connection_row.h"
#include "view/sort_kind.h"

namespace halvane {

// The columns of the connection view, by index: the index a column keeps in the settings file
// and in the front ends. The columns show in DisplayOrder().
enum class Column : int {
  ProcessId,
  Process,
  SecurityLevel,
  Protocol,
  LocalIp,
  LocalPort,
  RemoteIp,
  RemotePort,
  State,
  Manage,
  FilePath,
  FileDescription,
  Company,
  Note,
  User,
  CommandLine,
  ParentPid,
  ParentName,
  Started,
  Service,
  LocalService,
  RemoteService,
  BytesSent,
  BytesReceived,
  SendRate,
  ReceiveRate,
  RemoteHost,
};

inline constexpr int kColumnCount = 27;

constexpr int Index(Column column) {
  return static_cast<int>(column);
}

enum class ColumnAlign { Left, Center };

// Where a cell's text comes from.
enum class CellSource {
  Field,           // the column's record field
  ProgramPath,     // the field, marked when the program file was deleted while it runs
  Owner,           // the column's field of the row's owner details
  ByteCount,       // the field's decimal count as ByteCountText: "1.5 MB"
  ByteRate,        // the field's decimal bytes per second as ByteRateText: "1.5 KB/s"
  NotEnabledText,  // the same "not enabled" text on every row
  Empty,
};

// A text field of the record itself, or of its shared process block.
class RecField {
 public:
  constexpr RecField(std::nullptr_t = nullptr) {}                 // NOLINT: implicit on purpose
  constexpr RecField(RecText ConnectionRow::*own) : own_(own) {}  // NOLINT
  constexpr RecField(RecText ProcessRec::*process) : process_(process) {}  // NOLINT
  constexpr bool operator==(std::nullptr_t) const { return own_ == nullptr && process_ == nullptr; }
  friend constexpr bool operator==(const RecField& a, const RecField& b) = default;

  const RecText& Of(const ConnectionRow& rec) const {
    return own_ ? rec.*own_ : (*rec.Process).*process_;
  }
  // Writes the field; a process field goes into a block of the record's own.
  void Set(ConnectionRow& rec, std::string_view text) const {
    if (own_)
      rec.*own_ = text;
    else
      rec.Process.Edit().*process_ = text;
  }
  RecText ConnectionRow::*Own() const { return own_; }
  RecText ProcessRec::*InProcess() const { return process_; }

 private:
  RecText ConnectionRow::*own_ = nullptr;
  RecText ProcessRec::*process_ = nullptr;
};
using OwnerField = RecText OwnerDetails::*;

// Everything about one column: how it looks, what a cell shows, how rows compare by it and
// what the console companion calls it.
struct ColumnInfo {
  int index = 0;  // Index(column): its position in the table
  Column column = Column::ProcessId;
  const char* caption = "";
  int width = 0;  // pixels
  bool visibleAtStart = false;
  ColumnAlign align = ColumnAlign::Left;
  bool fixedWidth = false;              // minimum and maximum equal its width
  RecField field = nullptr;             // the record field it shows, or null
  OwnerField owner = nullptr;           // or the field of the owner details it shows, or null
  CellSource cell = CellSource::Field;  // how a cell's text is made
  bool sorts = true;                    // rows compare by its cells; false: it never orders rows
  SortKind sortKind = SortKind::Text;   // what its cells compare as (CompareCells)
  bool clickSorts = true;               // a header click makes it the sort column
  bool fileInfo = false;                // shown and hidden with the "ShowInfo" option
  bool choosable = false;               // the header's menu lets the user show or hide it
  bool inConsoleTable = false;
  const char* fieldName = nullptr;  // the record field's name in CSV and JSON, or null
};

// Whether the column's field holds a whole decimal count (empty when unknown) rather than a text:
// the traffic columns. JSON writes it as a number.
constexpr bool HoldsCount(const ColumnInfo& info) {
  return info.cell == CellSource::ByteCount || info.cell == CellSource::ByteRate;
}

// The columns, by index.
const std::array<ColumnInfo, kColumnCount>& ViewColumns();
// The indexes of the columns in the order the view shows them: the index order, except that the
// remote host shows after the remote port and the traffic columns after the state column.
const std::array<int, kColumnCount>& DisplayOrder();
// The column at an index, or null for an index that is no column.
const ColumnInfo* FindColumn(int index);
const ColumnInfo& InfoOf(Column column);
// The columns with a CSV/JSON field name, in the order of their fields in the record (the
// owner details' fields where the record holds them).
const std::vector<const ColumnInfo*>& RecordFieldColumns();

// The text of the record field a column shows: its own field, or its owner detail (empty when
// the row has none). An empty text for a column that shows no field.
const RecText& ColumnText(const ConnectionRow& rec, const ColumnInfo& info);
// Writes that field; an owner detail is written into a copy of the row's details.
void SetColumnText(ConnectionRow& rec, const ColumnInfo& info, std::string_view text);

}  // namespace halvane
