/*
 * Turns connection records into three text forms: an aligned table, CSV, and JSON lines. The table
 * is built in two passes: first every column's display width is measured over its caption and all
 * cells, then each line is padded to those widths. CSV and JSON both walk kMyRecFields, so they
 * share one field order and one set of names.
 */
#include "cli/row_format.h"

#include <array>

#include "cli/text_width.h"
#include "connlist/my_rec_fields.h"
#include "view/columns.h"
#include "view/utf8_step.h"

namespace halvane {
namespace {

// Indexes into ViewColumns(), in the order the table prints them; the widths array is sized by
// this count.
constexpr std::array<int, 10> kTableColumns = {1, 3, 4, 5, 6, 7, 8, 10, 11, 12};

// A name or path may hold control characters; in a table they would break the lines.
std::string TableCell(std::string text) {
  // Control bytes become spaces one for one, so byte lengths stay the same and bytes from 0x80 up
  // (UTF-8) are left untouched.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      c = ' ';
  return text;
}

void PadTo(std::string& out, const std::string& text, std::size_t width) {
  out += text;
  // Padding counts display width rather than bytes, so wide characters take their real columns;
  // text already at or past `width` gets no padding.
  for (std::size_t w = DisplayWidth(text); w < width; ++w)
    out += ' ';
}

}  // namespace

std::string CounterSentence(const std::string& appCount, const std::string& netCount) {
  return "当前有" + appCount + "个程序已连接或尝试连接网络，共建立" + netCount + "个连接。";
}

std::string FormatTable(const std::vector<const TMyRec*>& rows) {
  const std::string noText;
  std::array<std::size_t, kTableColumns.size()> widths{};
  // The first pass measures each cell after the same cleaning used when it is printed, so measured
  // and printed widths agree.
  for (std::size_t c = 0; c < kTableColumns.size(); ++c) {
    widths[c] = DisplayWidth(ViewColumns()[kTableColumns[c]].caption);
    for (const TMyRec* rec : rows)
      widths[c] =
          std::max(widths[c], DisplayWidth(TableCell(CellText(rec, kTableColumns[c], noText))));
  }
  std::string out;
  auto line = [&](auto cellOf) {
    std::string text;
    for (std::size_t c = 0; c < kTableColumns.size(); ++c) {
      if (c)
        text += "  ";
      // The last column is given width 0, so lines carry no trailing spaces.
      PadTo(text, cellOf(kTableColumns[c]), c + 1 == kTableColumns.size() ? 0 : widths[c]);
    }
    out += text + '\n';
  };
  line([](int column) { return std::string(ViewColumns()[column].caption); });
  for (const TMyRec* rec : rows)
    line([&](int column) { return TableCell(CellText(rec, column, noText)); });
  return out;
}

std::string CsvField(std::string_view text) {
  // Fields with a comma, quote, CR or LF are quoted and each quote doubled: a"b becomes "a""b".
  if (text.find_first_of(",\"\r\n") == std::string_view::npos)
    return std::string(text);
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"')
      quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string FormatCsv(const std::vector<const TMyRec*>& rows) {
  std::string out;
  for (std::size_t f = 0; f < kMyRecFields.size(); ++f)
    out += (f ? "," : "") + std::string(kMyRecFields[f].name);
  out += "\r\n";
  for (const TMyRec* rec : rows) {
    for (std::size_t f = 0; f < kMyRecFields.size(); ++f)
      out += (f ? "," : "") + CsvField(rec->*kMyRecFields[f].member);
    out += "\r\n";
  }
  return out;
}

// Escapes what JSON requires; bytes that are not UTF-8 (a path may hold any bytes) become U+FFFD.
std::string JsonString(std::string_view s) {
  static const char* const kHex = "0123456789abcdef";
  std::string out = "\"";
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // A valid UTF-8 sequence is copied whole; an invalid one becomes U+FFFD, and either way the
    // loop skips the step's length.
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

std::string FormatJsonLines(const std::vector<const TMyRec*>& rows) {
  std::string out;
  for (const TMyRec* rec : rows) {
    out += '{';
    for (std::size_t f = 0; f < kMyRecFields.size(); ++f) {
      if (f)
        out += ", ";
      // Each record becomes one object on its own line, with every value written as a JSON string.
      out += JsonString(kMyRecFields[f].name) + ": " + JsonString(rec->*kMyRecFields[f].member);
    }
    out += "}\n";
  }
  return out;
}

}  // namespace halvane
