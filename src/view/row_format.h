#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "connlist/connection_row.h"
#include "view/column_table.h"
#include "view/counter_sentence.h"  // the sentence the output ends with

namespace halvane {

// The columns of the table, in display order.
std::vector<const ColumnInfo*> TableColumns();

// An aligned table with the captions of the columns the window shows at start and the file
// columns: process, protocol, addresses, ports, state, path, description, company.
std::string FormatTable(const std::vector<const ConnectionRow*>& rows);
// A header line of the record's field names, then one line per row (RFC 4180 quoting). The
// traffic fields come last, as whole numbers (empty when unknown).
std::string FormatCsv(const std::vector<const ConnectionRow*>& rows);
// Here a CSV row takes some 160 bytes: room for this many a row grows the text in one piece.
inline constexpr std::size_t kCsvBytesPerRow = 192;
// The pieces of FormatCsv, for output written piece by piece: the header line, one row's line.
void AppendCsvHeader(std::string& out);
void AppendCsvRow(std::string& out, const ConnectionRow& rec);
// One JSON object per row keyed by the record's field names (JSON Lines): the traffic counts as
// numbers (null when unknown), every other field as a string.
std::string FormatJsonLines(const std::vector<const ConnectionRow*>& rows);

std::string CsvField(std::string_view text);
std::string JsonString(std::string_view utf8);

}  // namespace halvane
