#pragma once
#include <string_view>

#include "snapshot/transport.h"

namespace halvane {

// The protocol column's texts.
inline constexpr std::string_view kTcpText = "TCP";
inline constexpr std::string_view kUdpText = "UDP";
inline constexpr std::string_view kTcp6Text = "TCPv6";
inline constexpr std::string_view kUdp6Text = "UDPv6";

inline constexpr std::string_view ProtocolText(Transport transport, bool ipv6) {
  if (transport == Transport::Tcp)
    return ipv6 ? kTcp6Text : kTcpText;
  return ipv6 ? kUdp6Text : kUdpText;
}

// TCP rows of either family follow the same rules: states, marks, five key fields.
inline bool IsTcpProtocol(std::string_view protocol) {
  return protocol == kTcpText || protocol == kTcp6Text;
}

inline bool IsIpv6Protocol(std::string_view protocol) {
  return protocol == kTcp6Text || protocol == kUdp6Text;
}

}  // namespace halvane
