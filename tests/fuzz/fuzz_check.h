#pragma once
#include <cstdio>
#include <cstdlib>

namespace halvane::fuzz {

// Ends the run, as a finding, when a property of the parser does not hold.
inline void Require(bool holds, const char* property) {
  if (holds)
    return;
  std::fprintf(stderr, "property violated: %s\n", property);
  std::abort();
}

}  // namespace halvane::fuzz
