#pragma once
#include <sys/types.h>

namespace halvane::bench {

// The CPU time a running process has used so far, all its threads, user and system, in
// seconds (to the clock tick); a negative number when it cannot be read.
double ProcessCpuSeconds(pid_t pid);

}  // namespace halvane::bench
