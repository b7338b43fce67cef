/*
 * Builds an export file's bytes: JSON Lines, or CSV with an optional UTF-8 byte order mark first.
 */
#include "app/export_file.h"

#include "view/row_format.h"

namespace halvane {

std::string ExportBytes(const std::vector<const ConnectionRow*>& rows, ExportFormat format,
                        bool byteOrderMark) {
  if (format == ExportFormat::Json)
    return FormatJsonLines(rows);
  return (byteOrderMark ? "\xEF\xBB\xBF" : "") + FormatCsv(rows);
}

}  // namespace halvane
