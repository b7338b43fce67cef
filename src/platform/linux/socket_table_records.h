#pragma once
#include <cstddef>
#include <span>
#include <vector>

#include "platform/linux/socket_entry.h"

namespace halvane {

// The size of one record of the socket-table iterators (bpf/socket_table_record.h).
std::size_t SocketTableRecordSize();

// The endpoints of the sockets in the output of a socket-table iterator, as the sock_diag dump
// of the same table gives them: those of AF_INET sockets apart from those of AF_INET6 sockets,
// each in the order of the records.
//
// An AF_INET6 socket gives its endpoints as EndpointsOfIpv6Socket says; it serves IPv4 on :: when
// it is a full socket, listening or unconnected (the states the dump tells the IPv6-only flag
// for), and not IPv6-only. A record's byte counts are kept only when `countTraffic` is set and
// the record carries them. Only whole records are read; a record of another family is skipped.
SocketsByFamily DecodeSocketTableRecords(std::span<const std::byte> bytes, bool countTraffic);

// Both families' endpoints, those of AF_INET sockets first, as TakeEntriesIpv4First gives them.
std::vector<SocketEntry> Ipv4SocketsFirst(SocketsByFamily sockets);

}  // namespace halvane
