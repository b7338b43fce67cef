#pragma once

namespace halvane {

// What a column's cells are compared as when rows are sorted by it.
enum class SortKind {
  Text,     // the text, ASCII letters folded (CompareFolded)
  Number,   // a whole decimal number: ports, process IDs, and counts such as traffic bytes
  Address,  // an IPv4 or IPv6 address: IPv4 first, each by its bytes, then an IPv6 zone
  Time,     // a local time "yyyy-mm-dd hh:mm:ss"
};

}  // namespace halvane
