#pragma once
#include <string>

namespace halvane::bench {

// What `cli --csv --verbose` says of the pass that found the owners ("bpf iterator",
// "/proc scan (reason)"), from one run with its output thrown away; "?" when it said nothing.
std::string CliOwnerPass(const std::string& cli);

}  // namespace halvane::bench
