/*
 * Sets the traffic fields of connection rows at each refresh. A new row takes its endpoint's
 * counts and no rates. For kept TCP rows, updates are built where the rows were paired: each rate
 * goes from the count the row shows to the endpoint's new count over the refresh interval, and
 * only updates that differ from the row are kept. The merge later writes them with
 * WriteRowTraffic.
 */
#include "connlist/row_traffic.h"

#include <cstdint>

#include "connlist/traffic_rate.h"

namespace halvane {
namespace {

// Without an interval, as on the first read, there is no rate; otherwise ByteRate turns the row's
// earlier count and the new count into bytes per second.
TrafficCount RateOf(TrafficCount before, std::uint64_t now,
                    std::optional<std::chrono::nanoseconds> interval) {
  if (!interval)
    return std::nullopt;
  return ByteRate(before, now, *interval);
}

// The traffic of a kept row after a refresh, from the counts it shows now.
RowTrafficUpdate KeptRowTraffic(const std::optional<TcpByteCounts>& bytes,
                                std::optional<std::chrono::nanoseconds> interval,
                                const ConnectionRow& rec) {
  RowTrafficUpdate update;
  // Unknown counts leave all four traffic fields empty, so writing the update clears a row that
  // had traffic.
  if (!bytes)
    return update;
  update.sendRate = RateOf(rec.BytesSent, bytes->sent, interval);
  update.receiveRate = RateOf(rec.BytesReceived, bytes->received, interval);
  update.bytesSent = bytes->sent;
  update.bytesReceived = bytes->received;
  return update;
}

bool ChangesRow(const RowTrafficUpdate& update, const ConnectionRow& rec) {
  // Compares every field that WriteRowTraffic writes, so an update that would leave the row as it
  // is never reaches the merge.
  return update.socketId != rec.SocketId || update.bytesSent != rec.BytesSent ||
         update.bytesReceived != rec.BytesReceived || update.sendRate != rec.SendRate ||
         update.receiveRate != rec.ReceiveRate;
}

}  // namespace

void SetNewRowTraffic(const std::optional<TcpByteCounts>& bytes, ConnectionRow& rec) {
  rec.BytesSent = bytes ? TrafficCount(bytes->sent) : std::nullopt;
  rec.BytesReceived = bytes ? TrafficCount(bytes->received) : std::nullopt;
  rec.SendRate.reset();
  rec.ReceiveRate.reset();
}

std::vector<RowTrafficUpdate> KeptRowTrafficUpdates(
    const RowPairing& pairing, const std::vector<const ConnectionRow*>& records,
    const EndpointList& tcp, std::optional<std::chrono::nanoseconds> interval) {
  return KeptRowTrafficUpdates(
      pairing, records,
      [&tcp](std::uint32_t at) {
        // Only the endpoint's byte counts and socket are read, by array position as the pairing
        // recorded it.
        return EndpointTraffic{tcp[at].Bytes, tcp[at].SocketId};
      },
      interval);
}

std::vector<RowTrafficUpdate> KeptRowTrafficUpdates(
    const RowPairing& pairing, const std::vector<const ConnectionRow*>& records,
    const std::function<EndpointTraffic(std::uint32_t)>& trafficAt,
    std::optional<std::chrono::nanoseconds> interval) {
  // Room for every kept row at once: a refresh after the first fill changes them all (each rate
  // appears), and growing by doubling would hold the old and the new array together. Room not
  // written to takes no memory.
  std::vector<RowTrafficUpdate> updates;
  updates.reserve(pairing.keptTcp.size());
  for (const RowPairing::Change& kept : pairing.keptTcp) {
    const EndpointTraffic endpoint = trafficAt(kept.endpoint);
    const ConnectionRow& rec = *records[kept.row];
    RowTrafficUpdate update = KeptRowTraffic(endpoint.bytes, interval, rec);
    // The row position indexes `records`, the same display-order list the pairing used.
    update.row = kept.row;
    update.socketId = endpoint.socketId;
    if (ChangesRow(update, rec))
      updates.push_back(std::move(update));
  }
  return updates;
}

void WriteRowTraffic(RowTrafficUpdate update, ConnectionRow& rec) {
  rec.BytesSent = update.bytesSent;
  rec.BytesReceived = update.bytesReceived;
  rec.SendRate = update.sendRate;
  rec.ReceiveRate = update.receiveRate;
  rec.SocketId = update.socketId;
}

void StopRowTraffic(ConnectionRow& rec) {
  // The counts stay, so a closed row keeps showing its last totals.
  rec.SendRate.reset();
  rec.ReceiveRate.reset();
}

}  // namespace halvane
