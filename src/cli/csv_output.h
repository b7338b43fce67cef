#pragma once
#include <cstddef>
#include <ostream>
#include <vector>

#include "connlist/connection_row.h"

namespace halvane {

// Rows formatted before each write; from this many rows on, a second thread takes half of them.
inline constexpr std::size_t kCsvRowsPerPiece = 2048;
inline constexpr std::size_t kCsvRowsForSecondThread = 20000;

// Writes what FormatCsv gives for `rows` to `out` without holding all of it at once: the rows
// of the first half are formatted and written piece by piece while a second thread formats the
// other half, which is written after them. Stops writing pieces once `out` fails.
void WriteCsv(const std::vector<const ConnectionRow*>& rows, std::ostream& out);

}  // namespace halvane
