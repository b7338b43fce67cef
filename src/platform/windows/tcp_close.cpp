/*
 * Builds a MIB_TCPROW that asks the system to delete one IPv4 connection from the text ends that
 * the tables show. It hands that row to the SetTcpEntry call it is given, which is either the
 * system's own, bound from iphlpapi.dll, or another with the same shape.
 */
#include "platform/windows/tcp_close.h"

#include <cstdint>
#include <optional>

#include "platform/windows/tcp_row_fields.h"
#include "snapshot/address_text.h"
#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// A port text that WholeNumber cannot read as a 16-bit number gives none, and so does 0, because
// no live connection end uses port 0.
std::optional<std::uint16_t> PortOf(std::string_view text) {
  const std::optional<std::uint16_t> port = WholeNumber<std::uint16_t>(text);
  return port && *port != 0 ? port : std::nullopt;
}

}  // namespace

DWORD SystemSetTcpEntry(MIB_TCPROW* row) {
  using SetEntry = DWORD(WINAPI*)(PMIB_TCPROW);
  // Bound as the tables' other calls are: from iphlpapi.dll when first needed.
  static const SetEntry bound = [] {
    // The library is loaded once, at the first call, and kept for the life of the process; the
    // static's initialisation runs once even across threads.
    const HMODULE library = LoadLibraryW(L"iphlpapi.dll");
    return library == nullptr ? nullptr
                              : reinterpret_cast<SetEntry>(reinterpret_cast<void*>(
                                    GetProcAddress(library, "SetTcpEntry")));
  }();
  // Where the library or its export is missing, the call fails with ERROR_NOT_SUPPORTED, so
  // CloseTcpConnection gives false.
  return bound != nullptr ? bound(row) : ERROR_NOT_SUPPORTED;
}

bool CloseTcpConnection(const Ipv4EndTexts& ends, const SetTcpEntryCall& setEntry) {
  const auto local = ReadIpv4Text(ends.localIP);
  const auto remote = ReadIpv4Text(ends.remoteIP);
  const auto localPort = PortOf(ends.localPort);
  const auto remotePort = PortOf(ends.remotePort);
  // All four texts must read, or nothing reaches the system.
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
