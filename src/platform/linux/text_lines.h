#pragma once
#include <string_view>

namespace halvane {

// Calls `take` with each line of the bytes, without its '\n'; a last line without one counts
// too, an empty text has none.
template <typename Take>
void ForEachLine(std::string_view bytes, Take take) {
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) {
      end = bytes.size();
    }
    take(bytes.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace halvane
