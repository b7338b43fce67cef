#pragma once

namespace halvane {

// The text of the error a refresh reports when a connection table could not be read (as
// opposed to a table read and found empty); the refresh keeps the rows it has.
inline constexpr const char* kTablesUnreadableText = "无法读取连接表";

}  // namespace halvane
