#pragma once
#include <cstdint>

namespace halvane {

// The transport protocol of an endpoint. TCP endpoints have a state and a remote end; UDP ones
// have neither.
enum class Transport : std::uint8_t { Tcp, Udp };

}  // namespace halvane
