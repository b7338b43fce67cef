#pragma once
#include <array>
#include <string_view>
#include <variant>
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
  Field,           // the column's field, a text or a number as it is
  ProgramPath,     // the field, marked when the program file was deleted while it runs
  ByteCount,       // the field's count as ByteCountText: "1.5 MB"
  ByteRate,        // the field's bytes per second as ByteRateText: "1.5 KB/s"
  NotEnabledText,  // the same "not enabled" text on every row
  Empty,
};

// Where a column's value is kept: a field of the row, of its shared process block, or of the
// process's owner details; or the row's state, shown as its protocol and whether it closed say.
using RowText = RecText ConnectionRow::*;
using ProcessText = RecText ProcessRec::*;
using OwnerText = RecText OwnerDetails::*;
using RowPort = PortNumber ConnectionRow::*;
using RowCount = TrafficCount ConnectionRow::*;
using ProcessPid = Pid ProcessRec::*;
using OwnerPid = Pid OwnerDetails::*;
using OwnerTime = std::optional<LocalTime> OwnerDetails::*;
struct RowState {
  friend constexpr bool operator==(RowState, RowState) = default;
};
using RecField = std::variant<std::monostate, RowText, ProcessText, OwnerText, RowPort, RowCount,
                              ProcessPid, OwnerPid, OwnerTime, RowState>;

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
  RecField field = {};                  // the field it shows; none for the columns of no field
  CellSource cell = CellSource::Field;  // how a cell's text is made
  bool sorts = true;                    // rows compare by its cells; false: it never orders rows
  SortKind sortKind = SortKind::Text;   // what its cells compare as (CompareCells)
  bool clickSorts = true;               // a header click makes it the sort column
  bool fileInfo = false;                // shown and hidden with the "ShowInfo" option
  bool choosable = false;               // the header's menu lets the user show or hide it
  bool inConsoleTable = false;
  const char* fieldName = nullptr;  // the record field's name in CSV and JSON, or null
};

// Whether the column's field is a byte count (none when unknown): the traffic columns. JSON writes
// it as a number.
constexpr bool HoldsCount(const ColumnInfo& info) {
  return info.cell == CellSource::ByteCount || info.cell == CellSource::ByteRate;
}

// The columns, by index.
const std::array<ColumnInfo, kColumnCount>& ViewColumns();
// The indexes of the columns in the order the view shows them: the index order, except that the
// traffic columns and then the remote host show right after the state column.
const std::array<int, kColumnCount>& DisplayOrder();
// The column at an index, or null for an index that is no column.
const ColumnInfo* FindColumn(int index);
const ColumnInfo& InfoOf(Column column);
// The columns with a CSV/JSON field name, in the order CSV and JSON write them.
const std::vector<const ColumnInfo*>& RecordFieldColumns();

}  // namespace halvane
