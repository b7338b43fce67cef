#pragma once
#include <cstdint>
#include <string>

namespace halvane {

// The name of the account with this user ID, through the system's name services (the passwd
// database, LDAP and the like as nsswitch.conf sets them): "root" for 0. Empty when no account
// has the ID or the lookup fails.
std::string AccountNameOfUid(std::uint32_t uid);

}  // namespace halvane
