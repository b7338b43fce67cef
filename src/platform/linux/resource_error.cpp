/*
 * Sorts errno values into those that mean descriptors or memory ran out, and turns those values
 * into exceptions.
 */
#include "platform/linux/resource_error.h"

#include <cerrno>
#include <system_error>

namespace halvane {

bool IsOutOfResources(int error) {
  // EMFILE and ENFILE are the per-process and system-wide descriptor limits; ENOMEM and ENOBUFS
  // mean memory ran short.
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS;
}

void ThrowIfOutOfResources(int error, const char* what) {
  if (IsOutOfResources(error))
    throw std::system_error(error, std::generic_category(), what);
}

}  // namespace halvane
