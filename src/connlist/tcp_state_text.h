#pragma once
#include <cstdint>
#include <string_view>

#include "connlist/connection_row.h"

namespace halvane {

// Display text of a TCP state code in the interface language; codes outside 1-12 give "未知状态"
// and the signed code. The text lives as long as the program, so rows and sorts may keep it.
std::string_view TcpStateText(std::int32_t code);
// The code whose display text `text` is, in either language (rows another machine streamed may
// come in the other one); 0 for any other text.
std::int32_t TcpStateCodeOf(std::string_view text);

// The state column of a row whose endpoint was gone at the last refresh (any protocol).
inline constexpr const char* kClosedRowState = "已关闭";

// What a row's state column shows: kClosedRowState for a closed row, else a TCP row's state and
// nothing for UDP. As lasting as TcpStateText.
std::string_view StateTextOf(const ConnectionRow& row);

}  // namespace halvane
