#pragma once
#include <string>

#include "connlist/connection_row.h"

namespace halvane {

// What an empty cell says in grey about why it is empty: the process cell of a row whose process
// could not be read names the account that owns it, "(root)". Empty for every other cell.
std::string CellHint(const ConnectionRow* rec, int column);

}  // namespace halvane
