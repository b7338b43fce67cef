#pragma once
#include <string_view>

#include "connlist/connection_row.h"
#include "snapshot/tcp_state_names.h"

namespace halvane {

// The state column of a row whose endpoint was gone at the last refresh (any protocol).
inline constexpr const char* kClosedRowState = "已关闭";

// What a row's state column shows: kClosedRowState for a closed row, else a TCP row's state and
// nothing for UDP. As lasting as TcpStateText.
std::string_view StateTextOf(const ConnectionRow& row);

}  // namespace halvane
