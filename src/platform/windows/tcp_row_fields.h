#pragma once
#include <windows.h>

#include <array>
#include <cstdint>
#include <cstring>

namespace halvane {

// The fields of the IP helper's TCP rows as the calls that take a row want them.

// An address field: the bytes in network order.
inline DWORD AddressField(const std::array<std::uint8_t, 4>& address) {
  DWORD field;
  std::memcpy(&field, address.data(), sizeof field);
  return field;
}

// A port field: the port in network order in its first two bytes, the others 0.
inline DWORD PortField(std::uint16_t port) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(port >> 8),
                                 static_cast<std::uint8_t>(port & 0xff), 0, 0};
  DWORD field;
  std::memcpy(&field, bytes, sizeof field);
  return field;
}

}  // namespace halvane
