#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "connlist/connection_row.h"
#include "connlist/row_pairing.h"
#include "snapshot/endpoint_key.h"
#include "snapshot/raw_rows.h"

namespace halvane {

// A new row's traffic: the endpoint's counts, and no rates yet.
void SetNewRowTraffic(const std::optional<TcpByteCounts>& bytes, ConnectionRow& rec);

// A row whose connection closed keeps its counts; nothing flows any more.
void StopRowTraffic(ConnectionRow& rec);

// What a refresh writes into one kept TCP row: its traffic at a refresh `interval` after the one
// before (none: unknown) — the rates from the counts the row showed to the endpoint's counts
// (ByteRate), then those counts — and its endpoint's socket.
struct RowTrafficUpdate {
  std::uint32_t row = 0;  // position among the rows paired
  TrafficCount bytesSent;
  TrafficCount bytesReceived;
  TrafficCount sendRate;
  TrafficCount receiveRate;
  std::uint64_t socketId = 0;
};

// The kept TCP rows of `pairing` whose traffic or socket the refresh changes, with what they
// take; the rows are only read, so this runs where the rows were paired (the reading thread),
// and the merge writes only the rows that change.
std::vector<RowTrafficUpdate> KeptRowTrafficUpdates(
    const RowPairing& pairing, const std::vector<const ConnectionRow*>& records,
    const EndpointList& tcp, std::optional<std::chrono::nanoseconds> interval);
// The same with each endpoint's traffic given by position.
std::vector<RowTrafficUpdate> KeptRowTrafficUpdates(
    const RowPairing& pairing, const std::vector<const ConnectionRow*>& records,
    const std::function<EndpointTraffic(std::uint32_t)>& trafficAt,
    std::optional<std::chrono::nanoseconds> interval);

// Writes one update into its row.
void WriteRowTraffic(RowTrafficUpdate update, ConnectionRow& rec);

}  // namespace halvane
