#include "cli/csv_output.h"

#include <future>
#include <span>
#include <string>
#include <system_error>

#include "view/row_format.h"

namespace halvane {
namespace {

using RowSpan = std::span<const ConnectionRow* const>;

std::string CsvOfRows(RowSpan rows) {
  std::string text;
  text.reserve(rows.size() * kCsvBytesPerRow);
  for (const ConnectionRow* rec : rows)
    AppendCsvRow(text, *rec);
  return text;
}

// The lines of `rows` on a thread of their own, or where they are asked for when no thread
// can start.
std::future<std::string> FormatAlongside(RowSpan rows) {
  try {
    return std::async(std::launch::async, CsvOfRows, rows);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, CsvOfRows, rows);
  }
}

// Appends the lines of `rows` to what `piece` holds, writing it out each kCsvRowsPerPiece rows
// and at the end.
void WritePieces(RowSpan rows, std::string& piece, std::ostream& out) {
  for (std::size_t i = 0; i < rows.size() && out; ++i) {
    AppendCsvRow(piece, *rows[i]);
    if ((i + 1) % kCsvRowsPerPiece == 0) {
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
      piece.clear();
    }
  }
  out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
  piece.clear();
}

}  // namespace

void WriteCsv(const std::vector<const ConnectionRow*>& rows, std::ostream& out) {
  const RowSpan all(rows);
  const std::size_t firstPart = all.size() < kCsvRowsForSecondThread ? all.size() : all.size() / 2;
  std::future<std::string> rest;
  if (firstPart < all.size())
    rest = FormatAlongside(all.subspan(firstPart));
  std::string piece;
  piece.reserve(kCsvRowsPerPiece * kCsvBytesPerRow);
  AppendCsvHeader(piece);
  WritePieces(all.first(firstPart), piece, out);
  if (!rest.valid())
    return;
  const std::string restText = rest.get();
  if (out)
    out.write(restText.data(), static_cast<std::streamsize>(restText.size()));
}

}  // namespace halvane
