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

}  // namespace halvane
