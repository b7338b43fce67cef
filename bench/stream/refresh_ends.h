#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::bench {

// One refresh of a connection stream, as its lines went by.
struct StreamRefresh {
  std::uint64_t number = 0;
  bool snapshot = false;  // the first refresh; else a delta
  std::size_t lines = 0;
  std::size_t bytes = 0;
};

// Finds where each refresh of a stream ends, from its bytes in pieces of any size: a snapshot
// or delta line without "more" ends one. Only the start and the end of each line are looked at.
class RefreshEnds {
 public:
  // The refreshes that ended within `piece`.
  std::vector<StreamRefresh> Feed(std::string_view piece);

 private:
  void EndLine();

  std::string head_;  // the first bytes of the current line
  std::string tail_;  // its last bytes
  std::size_t lineBytes_ = 0;
  StreamRefresh current_;
  std::vector<StreamRefresh> ended_;
};

}  // namespace halvane::bench
