/*
 * Makes the calling process non-dumpable through prctl and returns true only when the call
 * succeeded.
 */
#include "platform/linux/process_protection.h"

#include <sys/prctl.h>

namespace halvane {

bool KeepOtherProcessesOut() {
  return ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) == 0;
}

}  // namespace halvane
