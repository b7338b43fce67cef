#pragma once
#include <string>

#include "connlist/connection_row.h"

namespace halvane {

// What an empty cell says in grey about why it is empty: the process cell of a row whose process
// could not be read names the account that owns it, "(root)"; of a socket the kernel holds,
// "(内核)"; of a connection waiting to be accepted, "(等待接受)". Empty for every other cell.
std::string CellHint(const ConnectionRow* rec, int column);

}  // namespace halvane
