#include "platform/linux/free_memory.h"

#include <malloc.h>

namespace halvane {
namespace {

constexpr int kOwnMappingFrom = 128 * 1024;  // the allocator's own starting bound

}  // namespace

void ReturnFreeMemoryToSystem() {
  malloc_trim(0);
}

// Setting the bound turns its raising off.
void KeepLargeBlocksMapped() {
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
}

}  // namespace halvane
