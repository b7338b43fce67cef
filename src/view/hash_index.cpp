/*
 * Inserts by linear probing; Grow doubles the array, to at least 64 buckets, and re-adds each
 * entry, while Clear keeps its size.
 */
#include "view/hash_index.h"

#include <algorithm>

namespace halvane {

void HashIndex::Add(std::uint64_t hash, std::uint32_t position) {
  // Growing before half the buckets fill leaves an empty bucket for every probe loop to stop at.
  if (2 * (used_ + 1) > buckets_.size())
    Grow();
  std::size_t b = hash & Mask();
  while (buckets_[b].position != kNone)
    b = (b + 1) & Mask();
  buckets_[b] = {hash, position};
  ++used_;
}

void HashIndex::Clear() {
  for (Bucket& bucket : buckets_)
    bucket = {};
  used_ = 0;
}

void HashIndex::Grow() {
  std::vector<Bucket> old(std::max<std::size_t>(64, 2 * buckets_.size()));
  old.swap(buckets_);
  used_ = 0;
  for (const Bucket& bucket : old)
    if (bucket.position != kNone)
      Add(bucket.hash, bucket.position);
}

}  // namespace halvane
