#include "view/row_move.h"

#include <algorithm>

namespace halvane {

std::optional<std::size_t> RowAfterMove(RowMove move, std::optional<std::size_t> current,
                                        std::size_t count, std::size_t pageRows) {
  if (count == 0)
    return std::nullopt;
  const std::size_t last = count - 1;
  if (!current)
    return move == RowMove::Last ? last : 0;
  const std::size_t from = std::min(*current, last);
  // A page moves by one row less than fits, so the old row stays in sight.
  const std::size_t page = pageRows > 1 ? pageRows - 1 : 1;
  switch (move) {
    case RowMove::Up:
      return from == 0 ? 0 : from - 1;
    case RowMove::Down:
      return std::min(from + 1, last);
    case RowMove::PageUp:
      return from > page ? from - page : 0;
    case RowMove::PageDown:
      return std::min(from + page, last);
    case RowMove::First:
      return 0;
    case RowMove::Last:
      return last;
  }
  return from;
}

}  // namespace halvane
