/*
 * Holds the program's reserve of /dev/null descriptors. It is built full and closed at
 * destruction, and Release and Retake empty and refill it around work that is short of
 * descriptors.
 */
#include "platform/linux/descriptor_reserve.h"

#include <fcntl.h>
#include <unistd.h>

namespace halvane {

DescriptorReserve& DescriptorReserve::ForProgram() {
  static DescriptorReserve reserve;
  return reserve;
}

DescriptorReserve::DescriptorReserve() {
  Retake();
}

DescriptorReserve::~DescriptorReserve() {
  Release();
}

void DescriptorReserve::Release() {
  for (const int descriptor : descriptors_)
    ::close(descriptor);
  descriptors_.clear();
}

void DescriptorReserve::Retake() {
  descriptors_.reserve(kDescriptors);
  while (Held() < kDescriptors) {
    const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // At the limit it keeps what it has opened; a later Retake tops it up.
    if (descriptor < 0)
      return;
    descriptors_.push_back(descriptor);
  }
}

}  // namespace halvane
