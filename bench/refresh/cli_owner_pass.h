#pragma once
#include <string>

namespace halvane::bench {

// What `cli --csv --verbose` says of where the tables came from ("bpf iterators", "netlink
// sock_diag (reason)") and of the pass that found the owners ("bpf iterator", "/proc scan
// (reason)"), from one run with its output thrown away; "?" for what it did not say.
struct CliPasses {
  std::string tables = "?";
  std::string owners = "?";
};
CliPasses CliPassesOf(const std::string& cli);

}  // namespace halvane::bench
