#include "platform/linux/free_memory.h"

#include <malloc.h>

namespace halvane {
namespace {

constexpr int kOwnMappingFrom = 128 * 1024;       // the allocator's own starting bound
constexpr int kLargestOwnMappingFrom = 32 << 20;  // the most glibc accepts
constexpr int kTrimOnlyAbove = 1 << 30;           // free bytes at the heap's top

}  // namespace

void ReturnFreeMemoryToSystem() {
  malloc_trim(0);
}

// Setting the bound turns its raising off.
void KeepLargeBlocksMapped() {
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
}

void KeepLargeBlocksInTheHeap() {
  mallopt(M_MMAP_THRESHOLD, kLargestOwnMappingFrom);
  mallopt(M_TRIM_THRESHOLD, kTrimOnlyAbove);
}

}  // namespace halvane
