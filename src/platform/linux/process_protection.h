#pragma once

namespace halvane {

// Makes the calling process non-dumpable (PR_SET_DUMPABLE 0). Other processes of the same
// account can then neither attach to it (ptrace) nor copy its descriptors (pidfd_getfd), so
// none of them can speak through the helper's socket it holds. Call it before the helper
// starts. False when the kernel refused.
bool KeepOtherProcessesOut();

}  // namespace halvane
