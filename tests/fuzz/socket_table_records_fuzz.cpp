// libFuzzer target: the socket-table iterators' output. The decoder may read only whole
// records, gives at most two endpoints a record, and keeps byte counts only when asked.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/socket_table_records.h"

using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Its own allocation of the exact size, as the reader's buffer holds what the pass gave.
  const std::vector<std::byte> bytes(reinterpret_cast<const std::byte*>(data),
                                     reinterpret_cast<const std::byte*>(data) + size);
  const auto counted = halvane::Ipv4SocketsFirst(halvane::DecodeSocketTableRecords(bytes, true));
  const auto uncounted = halvane::Ipv4SocketsFirst(halvane::DecodeSocketTableRecords(bytes, false));
  const std::size_t records = size / halvane::SocketTableRecordSize();
  Require(counted.size() <= 2 * records, "at most two endpoints a record");
  Require(counted.size() == uncounted.size(), "counting traffic changes no endpoint");
  Require(std::none_of(uncounted.begin(), uncounted.end(),
                       [](const halvane::SocketEntry& e) { return e.bytes.has_value(); }),
          "no byte counts unless asked");
  return 0;
}
