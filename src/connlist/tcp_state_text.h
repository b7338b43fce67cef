#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace halvane {

// Display text of a TCP state code; codes outside 1-12 give "未知状态" and the signed code.
std::string TcpStateText(std::int32_t code);
// The code whose display text `text` is; 0 for any other text.
std::int32_t TcpStateCodeOf(std::string_view text);

// The state column of a row whose endpoint was gone at the last refresh (any protocol).
inline constexpr const char* kClosedRowState = "已关闭";

}  // namespace halvane
