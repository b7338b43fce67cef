#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "view/column_table.h"

namespace halvane {

// The most bytes a field is written in, as written (escaped): kMaxStreamCommandLineBytes,
// kMaxStreamPathBytes or kMaxStreamTextBytes.
std::size_t StreamFieldLimit(const ColumnInfo& field);

// The text as a JSON string whose text between the quotes takes at most `limit` bytes: a longer
// one is cut at a character, never inside an escape, and ends in kStreamCutMark.
std::string CutJsonString(std::string_view text, std::size_t limit);

}  // namespace halvane
