#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/linux/helper_protocol.h"

namespace halvane {

// The ends of a connection as its row shows them (address texts as Ipv6Text and the IPv4 text
// form write them, a link-local one with "%" and its interface's name or index; decimal ports).
struct ConnectionEndTexts {
  bool ipv6 = false;
  std::string_view localIP;
  std::string_view localPort;
  std::string_view remoteIP;
  std::string_view remotePort;
  std::uint64_t inode = 0;
};

// An interface's index by its name; 0 when there is none of that name.
using InterfaceIndexOf = std::function<std::uint32_t(const std::string& name)>;

// The helper's request that closes the connection, or none when a text is not what the tables
// write (the helper checks the values again), or a zone names no interface.
std::optional<helper::CloseConnectionRequest> CloseRequestOf(const ConnectionEndTexts& ends,
                                                             const InterfaceIndexOf& indexOf);

// The running system's interfaces (if_nametoindex).
std::uint32_t SystemInterfaceIndex(const std::string& name);

}  // namespace halvane
