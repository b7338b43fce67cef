#pragma once
// clang-format off
#include <winsock2.h>
#include <windows.h>
#include <iphlpapi.h>
// clang-format on

#include <functional>
#include <string_view>

namespace halvane {

// SetTcpEntry, or a stand-in for it.
using SetTcpEntryCall = std::function<DWORD(MIB_TCPROW* row)>;
DWORD SystemSetTcpEntry(MIB_TCPROW* row);

// The ends of an IPv4 TCP connection as its row shows them: dotted decimal addresses and
// decimal ports.
struct Ipv4EndTexts {
  std::string_view localIP;
  std::string_view localPort;
  std::string_view remoteIP;
  std::string_view remotePort;
};

// Drops the connection: its row with the state MIB_TCP_STATE_DELETE_TCB to SetTcpEntry (which
// needs administrator rights; the peer gets a reset). False when a text is not what the tables
// write, an end is 0.0.0.0 or port 0, or the call fails. The system has no such call for IPv6.
bool CloseTcpConnection(const Ipv4EndTexts& ends, const SetTcpEntryCall& setEntry);

}  // namespace halvane
