/*
 * Builds the text of one cell from a row and a column index, choosing by the column table's cell
 * source; a null row or an unknown column gives empty text.
 */
#include "view/columns.h"

#include "text/ui_text.h"
#include "view/column_values.h"
#include "view/traffic_text.h"

namespace halvane {

std::string CellText(const ConnectionRow* rec, int column, const std::string& textNotEnabled) {
  const ColumnInfo* info = FindColumn(column);
  if (rec == nullptr || info == nullptr)
    return {};
  switch (info->cell) {
    case CellSource::Field:
      return ColumnText(*rec, *info).str();
    case CellSource::ProgramPath:
      // The translated deleted mark follows the path text when the process flags its program as
      // deleted; this case reads the row's process, so it must be set.
      return ColumnText(*rec, *info).str() +
             (rec->Process->ProgramDeleted ? Tr(kDeletedProgramMark) : "");
    case CellSource::ByteCount:
      return ByteCountCell(CountOf(*rec, *info));
    case CellSource::ByteRate:
      return ByteRateCell(CountOf(*rec, *info));
    case CellSource::NotEnabledText:
      return textNotEnabled;
    case CellSource::Empty:
      return {};
  }
  return {};
}

}  // namespace halvane
