#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "view/shown_rows.h"

namespace halvane {

// A term of the filter box that means nothing: where it stands in the text (bytes) and why.
struct FilterProblem {
  std::size_t offset = 0;
  std::size_t length = 0;
  std::string message;
};

// The filter box's text as the view applies it: the rows to keep (none: every row), and the
// terms left out because they mean nothing. Plain words look into `searchedColumns`.
struct ViewFilter {
  ShownRows::Keep keep;
  std::vector<FilterProblem> problems;
};
ViewFilter MakeViewFilter(std::string_view text, std::vector<int> searchedColumns);

}  // namespace halvane
