#include "platform/linux/resource_error.h"

#include <cerrno>
#include <system_error>

namespace halvane {

void ThrowIfOutOfResources(int error, const char* what) {
  if (error == EMFILE || error == ENFILE || error == ENOMEM || error == ENOBUFS)
    throw std::system_error(error, std::generic_category(), what);
}

}  // namespace halvane
