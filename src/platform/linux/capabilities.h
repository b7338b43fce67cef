#pragma once
#include <cstdint>
#include <optional>

namespace halvane {

// The capability sets of a thread, one bit per capability number.
struct CapabilitySets {
  std::uint64_t effective = 0;
  std::uint64_t permitted = 0;
  std::uint64_t inheritable = 0;
  bool operator==(const CapabilitySets&) const = default;
};

// CAP_SYS_PTRACE (look into other accounts' processes), CAP_DAC_READ_SEARCH (read their
// files) and CAP_KILL (end them): the Linux counterpart of the debug privilege.
std::uint64_t DebugCapabilityMask();

// The sets with those of the three that are permitted added to the effective set.
CapabilitySets WithDebugCapabilitiesRaised(const CapabilitySets& sets);
bool HasDebugCapabilitiesEffective(const CapabilitySets& sets);

// The calling thread's sets (capget); empty when the kernel refuses.
std::optional<CapabilitySets> ReadOwnCapabilities();
// Sets the calling thread's sets (capset); false when the kernel refuses.
bool WriteOwnCapabilities(const CapabilitySets& sets);

// Raises the three capabilities from the permitted into the effective set of the calling
// thread; true when all three are effective afterwards. A program started without them
// permitted (not root, no file capabilities) gets false and keeps the user's access.
bool RaiseDebugCapabilities();

// For a program started by any account but root: gives up every capability (permitted,
// effective, inheritable, ambient) and a set-user-ID or set-group-ID identity, so that nothing
// the program loads later acts with rights the user does not have. A root user's program keeps
// its rights. False when a step failed.
bool DropPrivilegesUnlessRoot();

// Whether the calling thread's effective set allows loading and attaching a BPF tracing
// program such as an iterator: CAP_BPF and CAP_PERFMON, or CAP_SYS_ADMIN.
bool MayLoadBpfIterators();

// Whether the program runs as root, and so sees every account's processes itself.
bool RunningAsRoot();

}  // namespace halvane
