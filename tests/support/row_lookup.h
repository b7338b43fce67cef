#pragma once
// Finding a row of the connection view by what its record holds, for tests.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "view/connection_view_model.h"

namespace halvane::test_support {

// The position in display order of the first row whose record `matches`, or none.
template <typename Matches>
std::optional<std::size_t> PositionWhere(const IListView& view, Matches matches) {
  for (std::size_t i = 0; i < view.RowCount(); ++i) {
    const ConnectionRow& record = view.RowAt(i)->record;
    if (matches(record))
      return i;
  }
  return std::nullopt;
}

// The first row in display order whose record `matches`, or null.
template <typename Matches>
ListRow* RowWhere(const IListView& view, Matches matches) {
  const std::optional<std::size_t> position = PositionWhere(view, matches);
  return position ? view.RowAt(*position) : nullptr;
}

// The first row of the process of that name in display order, or null.
inline ListRow* RowOfProcess(const IListView& view, std::string_view processName) {
  return RowWhere(view, [&](const ConnectionRow& record) {
    return record.Process->ProcessName == processName;
  });
}

// The first row of the process with that PID and that local port, or null.
inline ListRow* RowOfPidAndPort(const IListView& view, Pid pid, std::uint16_t localPort) {
  return RowWhere(view, [&](const ConnectionRow& record) {
    return record.Process->PID == pid && record.LocalPort == localPort;
  });
}

}  // namespace halvane::test_support
