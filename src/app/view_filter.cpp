#include "app/view_filter.h"

#include <memory>

#include "view/row_filter.h"

namespace halvane {

ViewFilter MakeViewFilter(std::string_view text, std::vector<int> searchedColumns) {
  ViewFilter filter;
  auto parsed = std::make_shared<const RowFilter>(ParseRowFilter(text));
  bool anyValid = false;
  for (const FilterTerm& term : parsed->terms) {
    if (term.Valid())
      anyValid = true;
    else
      filter.problems.push_back({term.offset, term.length, term.error});
  }
  // Without a valid term every row shows: no filter at all, and no count in the sentence.
  if (!anyValid)
    return filter;
  filter.keep = [parsed, columns = std::move(searchedColumns)](const ConnectionRow& rec) {
    return MatchesFilter(*parsed, rec, columns);
  };
  return filter;
}

}  // namespace halvane
