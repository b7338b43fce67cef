/*
 * Orders rows for sorting: a column's cells are compared by CompareCellValues only when the column
 * exists and sorts, and texts are compared bytewise with ASCII letters folded.
 */
#include "view/row_compare.h"

#include "text/ascii_case.h"
#include "view/column_values.h"

namespace halvane {
namespace {

// The byte as the comparison weighs it: a-z as A-Z, unsigned.
constexpr unsigned char Fold(char c) {
  return static_cast<unsigned char>(AsciiUpper(c));
}

}  // namespace

int CompareFolded(std::string_view a, std::string_view b) {
  const std::size_t common = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = Fold(a[i]);
    const unsigned char y = Fold(b[i]);
    if (x != y)
      return static_cast<int>(x) - static_cast<int>(y);
  }
  // The shorter text ends with its 0 byte first.
  if (a.size() == b.size())
    return 0;
  // E.g. "ab" against "abc" ties on the common part and returns -Fold('c'), a negative value, as
  // if the shorter text's 0 byte were compared.
  return a.size() < b.size() ? -static_cast<int>(Fold(b[common]))
                             : static_cast<int>(Fold(a[common]));
}

bool ColumnSorts(int column) {
  const ColumnInfo* info = FindColumn(column);
  return info != nullptr && info->sorts;
}

CellValue SortCellOf(const ConnectionRow& rec, int column) {
  if (!ColumnSorts(column))
    return {};
  return ColumnCell(rec, *FindColumn(column));
}

int CompareRows(const ConnectionRow* rec1, const ConnectionRow* rec2, int column) {
  // A missing row or a column that does not sort makes every pair equal, so a stable sort keeps
  // the current order.
  if (rec1 == nullptr || rec2 == nullptr || !ColumnSorts(column))
    return 0;
  const ColumnInfo& info = *FindColumn(column);
  return CompareCellValues(ColumnCell(*rec1, info), ColumnCell(*rec2, info));
}

}  // namespace halvane
