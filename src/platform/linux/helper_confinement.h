#pragma once
#include <cstdint>

namespace halvane::helper {

// The capabilities the helper works with:
// - CAP_KILL: end another account's process;
// - CAP_SYS_PTRACE: read other processes' descriptors and program links;
// - CAP_DAC_READ_SEARCH: enter their /proc/PID/fd folders;
// - CAP_NET_ADMIN: destroy a socket (SOCK_DESTROY);
// and, with `keepBpf` (the owner iterator is loaded), what its passes need: CAP_BPF and
// CAP_PERFMON, or CAP_SYS_ADMIN on kernels that have neither.
std::uint64_t HelperCapabilityMask(bool keepBpf);

// Keeps only the capabilities of `mask`: drops the rest from the effective, permitted and
// inheritable sets and from the bounding set, and clears the ambient set. False when a step
// failed.
bool KeepOnlyCapabilities(std::uint64_t mask);

// Sets no_new_privs and installs the helper's system call filter: any call outside the list
// kills the whole process (SIGSYS), which its parent sees as the helper gone. False when the
// filter could not be installed.
bool InstallHelperSyscallFilter();

// All three, in order, once the helper has loaded what it needs (the BPF iterator).
bool ConfineHelper(bool keepBpf);

}  // namespace halvane::helper
