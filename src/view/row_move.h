#pragma once
#include <cstddef>
#include <optional>

namespace halvane {

// A key that moves the selection through the shown rows.
enum class RowMove { Up, Down, PageUp, PageDown, First, Last };

// The shown position a move lands on among `count` rows, from `current` (none while no row is
// focused); `pageRows` rows fit on one page. None when there is no row at all.
// Without a focused row every move lands on the first row, as a list does on its first key.
std::optional<std::size_t> RowAfterMove(RowMove move, std::optional<std::size_t> current,
                                        std::size_t count, std::size_t pageRows);

}  // namespace halvane
