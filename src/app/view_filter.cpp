#include "app/view_filter.h"

#include "snapshot/ascii_case.h"
#include "view/column_table.h"

namespace halvane {

ViewFilter MakeViewFilter(std::string_view text, std::vector<int> searchedColumns) {
  ViewFilter filter;
  std::string word(text);
  while (!word.empty() && word.back() == ' ')
    word.pop_back();
  if (word.empty())
    return filter;
  filter.keep = [word, columns = std::move(searchedColumns)](const TMyRec& rec) {
    for (const int column : columns)
      if (const ColumnInfo* info = FindColumn(column);
          info && ColumnText(rec, *info).str().find(word) != std::string::npos)
        return true;
    return false;
  };
  return filter;
}

}  // namespace halvane
