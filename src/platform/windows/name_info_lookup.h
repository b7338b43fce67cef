#pragma once
#include <memory>

#include "snapshot/reverse_lookup.h"

namespace halvane {

// What a name from GetNameInfoW is good for, in seconds: the system's resolver gives no TTL.
inline constexpr std::uint32_t kNameInfoTtlSeconds = 600;

// Reverse lookups through GetNameInfoW (the system's resolver: its cache, the hosts file, DNS)
// on two worker threads of their own. A lookup still blocked in the system when the object goes
// finishes on its detached thread and answers nobody. Null when Winsock cannot start.
std::unique_ptr<IReverseLookup> MakeNameInfoLookup();

}  // namespace halvane
