#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "connlist/connection_row.h"
#include "view/row_diff.h"

namespace halvane {

// Who writes the stream, for its header line.
struct StreamSource {
  std::string host;     // the machine's name
  std::string system;   // e.g. "Linux 6.1.0-18-amd64"
  std::string halvane;  // the program's version
  double intervalSeconds = 0;
};

// Writes the connection stream: the header, then the lines of each refresh (a full snapshot
// first, only what changed after that; a refresh without change still writes one line).
class StreamWriter {
 public:
  StreamWriter();
  static std::string Header(const StreamSource& source);
  // The lines of the next refresh, each ending in '\n'.
  std::string Refresh(const std::vector<const ConnectionRow*>& rows);

 private:
  std::string Snapshot(const std::vector<RowDiff::Present>& rows) const;
  std::string Delta(const RowDiff::Changes& changes) const;

  RowDiff diff_;
  std::uint64_t refresh_ = 0;  // the number of the next refresh
};

// A row as a JSON object: every field of the record by its CSV/JSON name, then its occurrence.
void AppendStreamRow(std::string& out, const ConnectionRow& rec, std::uint32_t occurrence);

}  // namespace halvane
