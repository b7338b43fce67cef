/*
 * Reads and writes the calling thread's capability sets through the raw capget and capset system
 * calls, packing each 64-bit set into the two 32-bit words of version 3 of the interface.
 * RaiseDebugCapabilities reads the sets, moves the permitted debug capabilities into a copy's
 * effective set, writes it back and reads again to learn what the kernel granted.
 * DropPrivilegesUnlessRoot resets the group, then the user, then clears the ambient and all other
 * sets. MayLoadBpfIterators and RunningAsRoot only look at the current state.
 */
#include "platform/linux/capabilities.h"

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace halvane {

namespace {

// Version 3 of the interface carries 64 capability bits in two 32-bit words.
constexpr int kCapabilityWords = 2;

std::uint64_t Bit(int capability) {
  return std::uint64_t{1} << capability;
}

// Word 0 holds capabilities 0 to 31 and word 1 holds 32 to 63; the member pointer picks which of
// the three sets is joined.
std::uint64_t Join(const __user_cap_data_struct (&data)[kCapabilityWords],
                   std::uint32_t __user_cap_data_struct::*field) {
  return std::uint64_t{data[0].*field} | (std::uint64_t{data[1].*field} << 32);
}

void Split(std::uint64_t bits, __user_cap_data_struct (&data)[kCapabilityWords],
           std::uint32_t __user_cap_data_struct::*field) {
  data[0].*field = static_cast<std::uint32_t>(bits);
  data[1].*field = static_cast<std::uint32_t>(bits >> 32);
}

}  // namespace

std::uint64_t DebugCapabilityMask() {
  return Bit(CAP_SYS_PTRACE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_KILL);
}

CapabilitySets WithDebugCapabilitiesRaised(const CapabilitySets& sets) {
  CapabilitySets raised = sets;
  // Only permitted bits can become effective, so a thread permitted none of the three gets back
  // sets equal to its input.
  raised.effective |= sets.permitted & DebugCapabilityMask();
  return raised;
}

bool HasDebugCapabilitiesEffective(const CapabilitySets& sets) {
  return (sets.effective & DebugCapabilityMask()) == DebugCapabilityMask();
}

std::optional<CapabilitySets> ReadOwnCapabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[kCapabilityWords]{};
  if (::syscall(SYS_capget, &header, data) != 0) {
    return std::nullopt;
  }
  CapabilitySets sets;
  sets.effective = Join(data, &__user_cap_data_struct::effective);
  sets.permitted = Join(data, &__user_cap_data_struct::permitted);
  sets.inheritable = Join(data, &__user_cap_data_struct::inheritable);
  return sets;
}

bool WriteOwnCapabilities(const CapabilitySets& sets) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[kCapabilityWords]{};
  Split(sets.effective, data, &__user_cap_data_struct::effective);
  Split(sets.permitted, data, &__user_cap_data_struct::permitted);
  Split(sets.inheritable, data, &__user_cap_data_struct::inheritable);
  return ::syscall(SYS_capset, &header, data) == 0;
}

bool RaiseDebugCapabilities() {
  const std::optional<CapabilitySets> before = ReadOwnCapabilities();
  if (!before) {
    return false;
  }
  if (HasDebugCapabilitiesEffective(*before)) {
    return true;
  }
  const CapabilitySets raised = WithDebugCapabilitiesRaised(*before);
  // Equal sets mean nothing can be raised, so the write is skipped; the result comes from the
  // second read, not from the write's return value.
  if (raised != *before) {
    WriteOwnCapabilities(raised);
  }
  const std::optional<CapabilitySets> after = ReadOwnCapabilities();
  return after && HasDebugCapabilitiesEffective(*after);
}

bool DropPrivilegesUnlessRoot() {
  const uid_t user = ::getuid();
  const gid_t group = ::getgid();
  if (user == 0)
    return true;
  bool dropped = true;
  // The group is reset before the user, because once the user ID is dropped the process may no
  // longer change its group; each step ANDs into `dropped`, so one failure gives false while the
  // later steps still run.
  if (::getegid() != group)
    dropped = ::setresgid(group, group, group) == 0 && dropped;
  if (::geteuid() != user)
    dropped = ::setresuid(user, user, user) == 0 && dropped;
  ::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
  const std::optional<CapabilitySets> sets = ReadOwnCapabilities();
  if (sets && *sets != CapabilitySets{})
    dropped = WriteOwnCapabilities(CapabilitySets{}) && dropped;
  return dropped;
}

bool MayLoadBpfIterators() {
  constexpr int kCapSysAdmin = 21;
  constexpr int kCapPerfmon = 38;
  constexpr int kCapBpf = 39;
  const std::optional<CapabilitySets> sets = ReadOwnCapabilities();
  if (!sets)
    return false;
  // Bit n of the effective set is capability number n, the same packing that Join produces.
  const auto has = [&](int capability) { return ((sets->effective >> capability) & 1) != 0; };
  return has(kCapSysAdmin) || (has(kCapBpf) && has(kCapPerfmon));
}

bool RunningAsRoot() {
  return ::geteuid() == 0;
}

}  // namespace halvane
