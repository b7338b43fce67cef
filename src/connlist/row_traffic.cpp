#include "connlist/row_traffic.h"

#include <charconv>
#include <cstdint>

#include "connlist/traffic_rate.h"
#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// A count's decimal text: up to 15 digits it fits in place, so a refresh of many rows allocates
// nothing for it.
void AssignCount(std::optional<std::uint64_t> count, RecText& into) {
  if (!count) {
    into.clear();
    return;
  }
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, *count).ptr;
  into = std::string_view(digits, static_cast<std::size_t>(end - digits));
}

std::optional<std::uint64_t> RateOf(const RecText& before, std::uint64_t now,
                                    std::optional<std::chrono::nanoseconds> interval) {
  if (!interval)
    return std::nullopt;
  return ByteRate(WholeNumber<std::uint64_t>(before.view()), now, *interval);
}

// The traffic texts of a kept row after a refresh, from the counts it shows now.
RowTrafficUpdate KeptRowTraffic(const std::optional<TcpByteCounts>& bytes,
                                std::optional<std::chrono::nanoseconds> interval,
                                const ConnectionRow& rec) {
  RowTrafficUpdate update;
  if (!bytes)
    return update;
  AssignCount(RateOf(rec.BytesSent, bytes->sent, interval), update.sendRate);
  AssignCount(RateOf(rec.BytesReceived, bytes->received, interval), update.receiveRate);
  AssignCount(bytes->sent, update.bytesSent);
  AssignCount(bytes->received, update.bytesReceived);
  return update;
}

bool ChangesRow(const RowTrafficUpdate& update, const ConnectionRow& rec) {
  return update.socketId != rec.SocketId || !(update.bytesSent == rec.BytesSent) ||
         !(update.bytesReceived == rec.BytesReceived) || !(update.sendRate == rec.SendRate) ||
         !(update.receiveRate == rec.ReceiveRate);
}

}  // namespace

void SetNewRowTraffic(const std::optional<TcpByteCounts>& bytes, ConnectionRow& rec) {
  AssignCount(bytes ? std::optional(bytes->sent) : std::nullopt, rec.BytesSent);
  AssignCount(bytes ? std::optional(bytes->received) : std::nullopt, rec.BytesReceived);
  rec.SendRate.clear();
  rec.ReceiveRate.clear();
}

std::vector<RowTrafficUpdate> KeptRowTrafficUpdates(
    const RowPairing& pairing, const std::vector<const ConnectionRow*>& records,
    const EndpointList& tcp, std::optional<std::chrono::nanoseconds> interval) {
  return KeptRowTrafficUpdates(
      pairing, records,
      [&tcp](std::uint32_t at) {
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
    update.row = kept.row;
    update.socketId = endpoint.socketId;
    if (ChangesRow(update, rec))
      updates.push_back(std::move(update));
  }
  return updates;
}

void WriteRowTraffic(RowTrafficUpdate update, ConnectionRow& rec) {
  rec.BytesSent = std::move(update.bytesSent);
  rec.BytesReceived = std::move(update.bytesReceived);
  rec.SendRate = std::move(update.sendRate);
  rec.ReceiveRate = std::move(update.receiveRate);
  rec.SocketId = update.socketId;
}

void StopRowTraffic(ConnectionRow& rec) {
  rec.SendRate.clear();
  rec.ReceiveRate.clear();
}

}  // namespace halvane
