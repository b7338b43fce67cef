#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "connlist/connection_row.h"
#include "view/row_diff.h"

namespace halvane {

// The query name the event lines carry.
inline constexpr const char* kEventQueryName = "halvane_connections";

// "Sun Dec 13 09:00:00 2026 UTC" for a time in seconds since 1970 (UTC).
std::string CalendarTimeUtc(std::int64_t unixTime);

// Writes each refresh's changes as one JSON line per row in the shape of osquery's
// differential results: "added" for a new row, "removed" for a vanished one, and a removed line
// followed by an added line for a row whose fields changed (a TCP state). The columns are every
// field of the record but Mark, which only repeats what the action says.
class EventWriter {
 public:
  explicit EventWriter(std::string hostIdentifier);
  // The lines of the next refresh (the first gives every row as added), each ending in '\n'.
  std::string Refresh(const std::vector<const ConnectionRow*>& rows, std::int64_t unixTime);

 private:
  void AppendLine(std::string& out, const char* action, const std::vector<std::string_view>& texts,
                  const std::string& opening) const;

  RowDiff diff_;
  std::string host_;
  std::uint64_t counter_ = 0;
};

// The record's fields the event lines carry, in their order.
const std::vector<const ColumnInfo*>& EventColumns();

}  // namespace halvane
