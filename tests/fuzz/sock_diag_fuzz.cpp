// libFuzzer target: the sock_diag dump reader's datagrams. The input is a run of datagrams,
// each after its length in two bytes, least significant first. The collector may not read past
// a datagram, and keeps no more sockets than whole socket messages came.
#include <linux/inet_diag.h>
#include <linux/netlink.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "platform/linux/netlink_diag.h"

using halvane::DiagDumpStatus;
using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  halvane::DiagReplyCollector collector;
  std::span<const std::uint8_t> rest(data, size);
  std::size_t fed = 0;
  while (rest.size() >= 2) {
    const std::size_t length = std::min<std::size_t>(rest[0] | rest[1] << 8, rest.size() - 2);
    // Its own allocation of the exact size, as the reader's buffer holds what one call received.
    const std::vector<std::byte> datagram(
        reinterpret_cast<const std::byte*>(rest.data() + 2),
        reinterpret_cast<const std::byte*>(rest.data() + 2) + length);
    rest = rest.subspan(2 + length);
    fed += length;
    if (collector.Feed(datagram) != DiagDumpStatus::kMore)
      break;
  }
  const std::size_t smallestSocketMessage = NLMSG_HDRLEN + sizeof(inet_diag_msg);
  const std::size_t count = collector.entries().size();
  // A dual-stack socket stands for two endpoints, any other for one.
  Require(count <= 2 * (fed / smallestSocketMessage), "at most two endpoints a socket message");
  Require(collector.TakeEntriesIpv4First().size() == count, "reordering keeps every socket");
  return 0;
}
