#pragma once
#include <cstdint>
#include <string_view>

namespace halvane {

// Display text of a TCP state code in the interface language; codes outside 1-12 give "未知状态"
// and the signed code. The text lives as long as the program, so rows and sorts may keep it.
// The snapshot names states too, in the descriptions of sockets no process holds.
std::string_view TcpStateText(std::int32_t code);
// The code whose display text `text` is, in either language (rows another machine streamed may
// come in the other one); 0 for any other text.
std::int32_t TcpStateCodeOf(std::string_view text);

}  // namespace halvane
