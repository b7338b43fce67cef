/*
 * Converts between the settings file's text and the view's column choices. Items splits a comma
 * list and drops empty entries. ColumnNamed maps a CSV name to the view's column entry. The
 * parsers use both to read shown or hidden columns and widths. The writers turn column indexes
 * back into names through FindColumn.
 */
#include "app/column_choice.h"

#include <algorithm>

#include "snapshot/whole_number.h"
#include "view/column_table.h"

namespace halvane {
namespace {

// Splits on commas and drops empty items, so "a,,b," gives "a" and "b", and an empty value gives
// none.
std::vector<std::string_view> Items(std::string_view value) {
  std::vector<std::string_view> items;
  std::size_t at = 0;
  // The "<=" lets the last item, which has no comma after it, be taken. The missing comma counts
  // as one at value.size(), so `at` then passes the end and the loop stops.
  while (at <= value.size()) {
    const std::size_t comma = std::min(value.find(',', at), value.size());
    const std::string_view item = value.substr(at, comma - at);
    if (!item.empty())
      items.push_back(item);
    at = comma + 1;
  }
  return items;
}

// Columns without a CSV name can never match.
const ColumnInfo* ColumnNamed(std::string_view name) {
  for (const ColumnInfo& info : ViewColumns()) {
    if (info.fieldName != nullptr && name == info.fieldName)
      return &info;
  }
  return nullptr;
}

}  // namespace

std::vector<int> ParseColumnNames(std::string_view value) {
  std::vector<int> columns;
  for (const std::string_view name : Items(value)) {
    const ColumnInfo* info = ColumnNamed(name);
    if (info == nullptr || !info->choosable)
      continue;
    // A name given twice keeps only its first place in the list.
    if (std::find(columns.begin(), columns.end(), info->index) == columns.end())
      columns.push_back(info->index);
  }
  return columns;
}

std::string ColumnNamesText(const std::vector<int>& columns) {
  std::string text;
  for (const int column : columns) {
    const ColumnInfo* info = FindColumn(column);
    if (info == nullptr || !info->choosable || info->fieldName == nullptr)
      continue;
    if (!text.empty())
      text += ',';
    text += info->fieldName;
  }
  return text;
}

std::map<int, int> ParseColumnWidths(std::string_view value) {
  std::map<int, int> widths;
  for (const std::string_view item : Items(value)) {
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos)
      continue;
    const ColumnInfo* info = ColumnNamed(item.substr(0, colon));
    const std::optional<int> width = WholeNumber<int>(item.substr(colon + 1));
    // For a name that appears twice, the later valid width replaces the earlier one.
    if (info == nullptr || !width || *width < kNarrowestColumn || *width > kWidestColumn)
      continue;
    widths[info->index] = *width;
  }
  return widths;
}

// The map is ordered by column index, so the text lists the pairs in that order.
std::string ColumnWidthsText(const std::map<int, int>& widths) {
  std::string text;
  for (const auto& [column, width] : widths) {
    const ColumnInfo* info = FindColumn(column);
    if (info == nullptr || info->fieldName == nullptr)
      continue;
    if (!text.empty())
      text += ',';
    text += std::string(info->fieldName) + ":" + std::to_string(width);
  }
  return text;
}

}  // namespace halvane
