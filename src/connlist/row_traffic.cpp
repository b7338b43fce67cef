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

}  // namespace

void SetNewRowTraffic(const std::optional<TcpByteCounts>& bytes, TMyRec& rec) {
  AssignCount(bytes ? std::optional(bytes->sent) : std::nullopt, rec.BytesSent);
  AssignCount(bytes ? std::optional(bytes->received) : std::nullopt, rec.BytesReceived);
  rec.SendRate.clear();
  rec.ReceiveRate.clear();
}

void UpdateKeptRowTraffic(const std::optional<TcpByteCounts>& bytes,
                          std::optional<std::chrono::nanoseconds> interval, TMyRec& rec) {
  if (!bytes) {
    SetNewRowTraffic(bytes, rec);
    return;
  }
  AssignCount(RateOf(rec.BytesSent, bytes->sent, interval), rec.SendRate);
  AssignCount(RateOf(rec.BytesReceived, bytes->received, interval), rec.ReceiveRate);
  AssignCount(bytes->sent, rec.BytesSent);
  AssignCount(bytes->received, rec.BytesReceived);
}

void StopRowTraffic(TMyRec& rec) {
  rec.SendRate.clear();
  rec.ReceiveRate.clear();
}

}  // namespace halvane
