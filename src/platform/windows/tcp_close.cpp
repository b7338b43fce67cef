#include "platform/windows/tcp_close.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// "a.b.c.d" with four decimal parts of at most 255 each, nothing else.
std::optional<std::array<std::uint8_t, 4>> Ipv4Of(std::string_view text) {
  std::array<std::uint8_t, 4> address{};
  for (std::size_t i = 0; i < address.size(); ++i) {
    const std::size_t dot = i + 1 < address.size() ? text.find('.') : text.size();
    if (dot == std::string_view::npos || dot > 3)
      return std::nullopt;
    const std::optional<std::uint8_t> part = WholeNumber<std::uint8_t>(text.substr(0, dot));
    if (!part)
      return std::nullopt;
    address[i] = *part;
    text.remove_prefix(dot == text.size() ? dot : dot + 1);
  }
  return address;
}

std::optional<std::uint16_t> PortOf(std::string_view text) {
  const std::optional<std::uint16_t> port = WholeNumber<std::uint16_t>(text);
  return port && *port != 0 ? port : std::nullopt;
}

// An address field: the bytes in network order.
DWORD AddressField(const std::array<std::uint8_t, 4>& address) {
  DWORD field;
  std::memcpy(&field, address.data(), sizeof field);
  return field;
}

// A port field: the port in network order in its first two bytes, the others 0.
DWORD PortField(std::uint16_t port) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(port >> 8),
                                 static_cast<std::uint8_t>(port & 0xff), 0, 0};
  DWORD field;
  std::memcpy(&field, bytes, sizeof field);
  return field;
}

}  // namespace

DWORD SystemSetTcpEntry(MIB_TCPROW* row) {
  using SetEntry = DWORD(WINAPI*)(PMIB_TCPROW);
  // Bound as the tables' other calls are: from iphlpapi.dll when first needed.
  static const SetEntry bound = [] {
    const HMODULE library = LoadLibraryW(L"iphlpapi.dll");
    return library == nullptr ? nullptr
                              : reinterpret_cast<SetEntry>(reinterpret_cast<void*>(
                                    GetProcAddress(library, "SetTcpEntry")));
  }();
  return bound != nullptr ? bound(row) : ERROR_NOT_SUPPORTED;
}

bool CloseTcpConnection(const Ipv4EndTexts& ends, const SetTcpEntryCall& setEntry) {
  const auto local = Ipv4Of(ends.localIP);
  const auto remote = Ipv4Of(ends.remoteIP);
  const auto localPort = PortOf(ends.localPort);
  const auto remotePort = PortOf(ends.remotePort);
  if (!local || !remote || !localPort || !remotePort)
    return false;
  MIB_TCPROW row{};
  row.dwState = MIB_TCP_STATE_DELETE_TCB;
  row.dwLocalAddr = AddressField(*local);
  row.dwLocalPort = PortField(*localPort);
  row.dwRemoteAddr = AddressField(*remote);
  row.dwRemotePort = PortField(*remotePort);
  if (row.dwLocalAddr == 0 || row.dwRemoteAddr == 0)
    return false;
  return setEntry(&row) == NO_ERROR;
}

}  // namespace halvane
