#pragma once
#include <string_view>

#include "connlist/connection_row.h"
#include "view/cell_order.h"
#include "view/column_table.h"
#include "view/field_text.h"

namespace halvane {

// The plain text of the field a column shows: a text as the row holds it, a number in decimal,
// a time as "yyyy-mm-dd hh:mm:ss", the state as StateTextOf; empty when the row has no value
// (no owner details, a number not known) or the column shows no field.
FieldText ColumnText(const ConnectionRow& rec, const ColumnInfo& info);

// The count a traffic column shows (HoldsCount); none for any other column.
TrafficCount CountOf(const ConnectionRow& rec, const ColumnInfo& info);

// What a row sorts by under the column (CompareCellValues): a number or a time as its value,
// none as an empty text, a text as ReadCell reads it under the column's kind. Any text it holds
// is the row's own or lasts as long as the program.
CellValue ColumnCell(const ConnectionRow& rec, const ColumnInfo& info);

// The parts a row is built of while its fields are written one by one from text: the row, its
// process and the process's owner details.
struct RowParts {
  ConnectionRow& row;
  ProcessRec& process;
  OwnerDetails& owner;
};

// Whether the column shows a field of the owner details.
bool IsOwnerField(const ColumnInfo& info);

// Writes the field from its plain text (ColumnText's form). A text that spells no value of a
// number or time field leaves it unknown; so does one out of its range.
void WriteColumnText(RowParts parts, const ColumnInfo& info, std::string_view text);
// The same on a finished row: a process field or owner detail goes into a copy of its block.
void SetColumnText(ConnectionRow& rec, const ColumnInfo& info, std::string_view text);

}  // namespace halvane
