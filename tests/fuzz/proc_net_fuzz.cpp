// libFuzzer target: the text of /proc/net/tcp, tcp6, udp or udp6. Every socket comes from a
// line of its own, and a socket inode is listed once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "fuzz_check.h"
#include "platform/linux/proc_net.h"

using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto entries = halvane::ParseProcNetTable(text);
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  Require(entries.size() <= lines, "at most one endpoint a line");
  std::unordered_set<std::uint64_t> inodes;
  for (const auto& entry : entries)
    Require(entry.inode == 0 || inodes.insert(entry.inode).second, "each inode once");
  return 0;
}
