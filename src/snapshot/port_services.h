#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "snapshot/transport.h"

namespace halvane {

// The names of well-known ports, from the text of a services database: lines of "name
// port/protocol [aliases…]", "#" starting a comment. The first name given to a port and protocol
// counts. Lines that do not parse are skipped.
class PortServices {
 public:
  PortServices() = default;
  explicit PortServices(std::string_view servicesText);

  // The name of `port` over `transport`; empty when the database names none.
  const std::string& NameOf(std::uint16_t port, Transport transport) const;
  bool empty() const { return names_.empty(); }

 private:
  static std::uint32_t Key(std::uint16_t port, Transport transport) {
    return static_cast<std::uint32_t>(port) << 1 | (transport == Transport::Tcp ? 1u : 0u);
  }
  std::unordered_map<std::uint32_t, std::string> names_;
};

}  // namespace halvane
