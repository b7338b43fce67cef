/*
 * Closes the previous descriptor only after the new one is stored.
 */
#include "platform/linux/unique_fd.h"

#include <unistd.h>

namespace halvane {

void UniqueFd::reset(int fd) noexcept {
  const int old = std::exchange(fd_, fd);
  if (old >= 0)
    ::close(old);
}

}  // namespace halvane
