#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace halvane {

// The account as a row names it: its name, or its number when the name is unknown.
std::string AccountText(std::uint32_t uid, std::string_view name);

// The description of a row whose program runs under another account and cannot be seen
// without administrator rights; `account` as AccountText gives it.
std::string UnreadableOwnerDescription(std::string_view account);

// The description of a row whose socket belongs to `account` but that no process seen here
// holds, whatever the rights: its holder runs in another PID namespace, opened the socket after
// the read, or is the kernel itself.
std::string OutOfSightOwnerDescription(std::string_view account);

}  // namespace halvane
