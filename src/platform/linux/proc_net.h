#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/linux/socket_entry.h"

namespace halvane {

// Parses the text of /proc/net/tcp, tcp6, udp or udp6 into its socket endpoints, in file order.
//
// Each address is written as the hex of the raw 32-bit words in host byte order (on x86
// 0100007F is 127.0.0.1); ports are the hex of the number (0050 is 80); the uid column, the
// owning account, is decimal. An IPv6 line whose local address is ::ffff:a.b.c.d gives an IPv4
// endpoint; any other IPv6 line an IPv6 endpoint (a socket bound to :: only that: the file does
// not say whether it also accepts IPv4), without the zone of a link-local address, which the
// file does not give. The header line and malformed lines are skipped, and a socket listed
// twice (the file is not read atomically) is kept once.
std::vector<SocketEntry> ParseProcNetTable(std::string_view text);

// Reads and parses <procRoot>/net/<name>; empty when the file cannot be read (it is missing, or
// may not be read), and a std::system_error when the process or the system has run out of
// descriptors or memory to open it.
std::vector<SocketEntry> ReadProcNetTable(const std::string& procRoot, std::string_view name);

}  // namespace halvane
