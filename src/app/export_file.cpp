#include "app/export_file.h"

#include "view/row_format.h"

namespace halvane {

std::string ExportBytes(const std::vector<const ConnectionRow*>& rows, ExportFormat format) {
  return format == ExportFormat::Json ? FormatJsonLines(rows) : FormatCsv(rows);
}

}  // namespace halvane
