#pragma once
#include <cstdint>
#include <limits>
#include <vector>

namespace halvane {

// Positions of entries kept elsewhere, found by a 64-bit hash of their key: open addressing
// in one flat array, so a lookup touches one bucket before the caller compares the candidate.
// Entries are only added; to drop some, Clear and add the rest again.
class HashIndex {
 public:
  static constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

  // The position of the first entry of this hash for which `matches(position)` holds, or kNone.
  template <typename Matches>
  std::uint32_t Find(std::uint64_t hash, Matches matches) const {
    if (buckets_.empty())
      return kNone;
    for (std::size_t b = hash & Mask(); buckets_[b].position != kNone; b = (b + 1) & Mask())
      if (buckets_[b].hash == hash && matches(buckets_[b].position))
        return buckets_[b].position;
    return kNone;
  }
  void Add(std::uint64_t hash, std::uint32_t position);
  void Clear();

 private:
  struct Bucket {
    std::uint64_t hash = 0;
    std::uint32_t position = kNone;
  };
  std::size_t Mask() const { return buckets_.size() - 1; }
  void Grow();

  std::vector<Bucket> buckets_;  // a power of two of them, at most half in use
  std::size_t used_ = 0;
};

}  // namespace halvane
