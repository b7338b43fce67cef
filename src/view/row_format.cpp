#include "view/row_format.h"

#include <algorithm>

#include "text/ui_text.h"
#include "view/column_values.h"
#include "view/columns.h"
#include "view/text_width.h"
#include "view/utf8_step.h"
#include "view/visible_text.h"

namespace halvane {
namespace {

// A name or path may hold controls, which would break the table's lines, move the cursor or
// turn text around on a terminal, and bytes that are not UTF-8: shown as the window shows them.
std::string TableCell(const std::string& cell) {
  return VisibleText(cell);
}

void PadTo(std::string& out, const std::string& text, std::size_t width) {
  out += text;
  for (std::size_t w = DisplayWidth(text); w < width; ++w)
    out += ' ';
}

}  // namespace

std::vector<const ColumnInfo*> TableColumns() {
  std::vector<const ColumnInfo*> columns;
  for (const ColumnInfo& info : ViewColumns())
    if (info.inConsoleTable)
      columns.push_back(&info);
  return columns;
}

std::string FormatTable(const std::vector<const ConnectionRow*>& rows) {
  const std::string noText;
  const std::vector<const ColumnInfo*> columns = TableColumns();
  std::vector<std::size_t> widths(columns.size());
  for (std::size_t c = 0; c < columns.size(); ++c) {
    widths[c] = DisplayWidth(Tr(columns[c]->caption));
    for (const ConnectionRow* rec : rows)
      widths[c] =
          std::max(widths[c], DisplayWidth(TableCell(CellText(rec, columns[c]->index, noText))));
  }
  std::string out;
  auto line = [&](auto cellOf) {
    std::string text;
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c)
        text += "  ";
      PadTo(text, cellOf(*columns[c]), c + 1 == columns.size() ? 0 : widths[c]);
    }
    out += text + '\n';
  };
  line([](const ColumnInfo& column) { return std::string(Tr(column.caption)); });
  for (const ConnectionRow* rec : rows)
    line([&](const ColumnInfo& column) { return TableCell(CellText(rec, column.index, noText)); });
  return out;
}

namespace {

// Whether a field holds a comma, a quote or a line break: one pass over its bytes, without a
// search of the four for each byte.
bool NeedsCsvQuotes(std::string_view text) {
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n')
      return true;
  }
  return false;
}

// Whether a spreadsheet would take the field for a formula: it starts with one of the characters
// that begin one, or with a tab or carriage return before such a character.
bool MayReadAsFormula(std::string_view text) {
  if (text.empty())
    return false;
  switch (text.front()) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}

}  // namespace

// Appends the field, in double quotes when it needs them (a quote doubled within). Bytes that
// are not UTF-8 (a path may hold any bytes) become U+FFFD, as in JSON, so a spreadsheet reads
// the file as UTF-8. A field a spreadsheet would run as a formula (a command line
// "=HYPERLINK(...)") gets a leading apostrophe, which keeps it text.
void AppendCsvField(std::string& out, std::string_view field) {
  std::string storage;
  const std::string_view text = WellFormedUtf8(field, storage);
  const std::string_view neutral = MayReadAsFormula(text) ? "'" : "";
  if (!NeedsCsvQuotes(text)) {
    out += neutral;
    out += text;
    return;
  }
  out += '"';
  out += neutral;
  for (char c : text) {
    if (c == '"')
      out += '"';
    out += c;
  }
  out += '"';
}

std::string CsvField(std::string_view text) {
  std::string field;
  AppendCsvField(field, text);
  return field;
}

void AppendCsvHeader(std::string& out) {
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (f)
      out += ',';
    out += fields[f]->fieldName;
  }
  out += "\r\n";
}

void AppendCsvRow(std::string& out, const ConnectionRow& rec) {
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  for (std::size_t f = 0; f < fields.size(); ++f) {
    if (f)
      out += ',';
    AppendCsvField(out, ColumnText(rec, *fields[f]));
  }
  out += "\r\n";
}

std::string FormatCsv(const std::vector<const ConnectionRow*>& rows) {
  std::string out;
  out.reserve((rows.size() + 1) * kCsvBytesPerRow);
  AppendCsvHeader(out);
  for (const ConnectionRow* rec : rows)
    AppendCsvRow(out, *rec);
  return out;
}

// Escapes what JSON requires; bytes that are not UTF-8 (a path may hold any bytes) become U+FFFD.
std::string JsonString(std::string_view s) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x80) {
      const Utf8Step step = Utf8StepAt(s, i);
      out += step.valid ? s.substr(i, step.length) : kReplacementCharacter;
      i += step.length;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + '"';
}

namespace {

// A count as a JSON number, null when unknown; any other field as a string.
std::string JsonValue(const ConnectionRow& rec, const ColumnInfo& info) {
  if (!HoldsCount(info))
    return JsonString(ColumnText(rec, info));
  const TrafficCount count = CountOf(rec, info);
  return count ? std::to_string(*count) : std::string("null");
}

}  // namespace

std::string FormatJsonLines(const std::vector<const ConnectionRow*>& rows) {
  const std::vector<const ColumnInfo*>& fields = RecordFieldColumns();
  std::string out;
  for (const ConnectionRow* rec : rows) {
    out += '{';
    for (std::size_t f = 0; f < fields.size(); ++f) {
      if (f)
        out += ", ";
      out += JsonString(fields[f]->fieldName) + ": " + JsonValue(*rec, *fields[f]);
    }
    out += "}\n";
  }
  return out;
}

}  // namespace halvane
