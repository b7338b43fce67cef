#include "platform/linux/helper_confinement.h"

#include <linux/capability.h>
#include <seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <fstream>
#include <memory>

#include "platform/linux/capabilities.h"

namespace halvane::helper {
namespace {

// Kernels before 5.8 know neither; their BPF needs CAP_SYS_ADMIN.
constexpr int kCapPerfmon = 38;
constexpr int kCapBpf = 39;

std::uint64_t Bit(int capability) {
  return std::uint64_t{1} << capability;
}

int LastCapability() {
  std::ifstream file("/proc/sys/kernel/cap_last_cap");
  int last = 0;
  if (file >> last && last > 0 && last < 64)
    return last;
  return CAP_LAST_CAP;
}

// The calls the helper makes: reading /proc and its socket, BPF iterator passes, sock_diag,
// signals through pidfds, polkit's question on the system bus, the threads of the /proc scan,
// and what the C and C++ libraries do for them (memory, locks, time).
constexpr int kAllowedCalls[] = {
    // Files, /proc and descriptors.
    SCMP_SYS(read),
    SCMP_SYS(write),
    SCMP_SYS(readv),
    SCMP_SYS(writev),
    SCMP_SYS(pread64),
    SCMP_SYS(openat),
    SCMP_SYS(close),
    SCMP_SYS(newfstatat),
    SCMP_SYS(fstat),
    SCMP_SYS(statx),
    SCMP_SYS(fstatfs),    // is the folder a proc file system
    SCMP_SYS(faccessat),  // does it show process 1
    SCMP_SYS(faccessat2),
    SCMP_SYS(readlink),
    SCMP_SYS(readlinkat),
    SCMP_SYS(getdents64),
    SCMP_SYS(lseek),
    SCMP_SYS(fcntl),
    // Memory, threads, locks, time.
    SCMP_SYS(mmap),
    SCMP_SYS(munmap),
    SCMP_SYS(mprotect),
    SCMP_SYS(mremap),
    SCMP_SYS(brk),
    SCMP_SYS(madvise),
    SCMP_SYS(futex),
    SCMP_SYS(clone),
    SCMP_SYS(clone3),
    SCMP_SYS(set_robust_list),
    SCMP_SYS(rseq),
    SCMP_SYS(sched_yield),
    SCMP_SYS(exit),
    SCMP_SYS(exit_group),
    SCMP_SYS(rt_sigreturn),
    SCMP_SYS(rt_sigprocmask),
    SCMP_SYS(rt_sigaction),
    SCMP_SYS(sched_getaffinity),
    SCMP_SYS(clock_gettime),
    SCMP_SYS(clock_nanosleep),
    SCMP_SYS(nanosleep),
    SCMP_SYS(getrandom),
    SCMP_SYS(getpid),
    SCMP_SYS(gettid),
    SCMP_SYS(getuid),
    SCMP_SYS(geteuid),
    SCMP_SYS(getgid),
    SCMP_SYS(getegid),
    // Waiting: the request socket, a process's pidfd, the bus.
    SCMP_SYS(poll),
    SCMP_SYS(ppoll),
    // Ending a process.
    SCMP_SYS(pidfd_open),
    SCMP_SYS(pidfd_send_signal),
    // sock_diag and the system bus.
    SCMP_SYS(socket),
    SCMP_SYS(connect),
    SCMP_SYS(bind),
    SCMP_SYS(getsockname),
    SCMP_SYS(setsockopt),
    SCMP_SYS(getsockopt),
    SCMP_SYS(sendto),
    SCMP_SYS(recvfrom),
    SCMP_SYS(sendmsg),
    SCMP_SYS(recvmsg),
    SCMP_SYS(shutdown),
    // Passes of the BPF iterator loaded before the filter.
    SCMP_SYS(bpf),
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    // The sanitizers' own calls, in sanitizer builds only.
    SCMP_SYS(sigaltstack),
    SCMP_SYS(ptrace),
    SCMP_SYS(wait4),
    SCMP_SYS(prctl),
    SCMP_SYS(getppid),
    SCMP_SYS(prlimit64),
    SCMP_SYS(getrlimit),
    SCMP_SYS(open),
    SCMP_SYS(pipe2),
    SCMP_SYS(dup2),
    SCMP_SYS(dup3),
    SCMP_SYS(uname),
    SCMP_SYS(tgkill),
    SCMP_SYS(kill),
#endif
};

struct FilterDeleter {
  void operator()(void* filter) const { seccomp_release(filter); }
};

}  // namespace

std::uint64_t HelperCapabilityMask(bool keepBpf) {
  std::uint64_t mask =
      Bit(CAP_KILL) | Bit(CAP_SYS_PTRACE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_NET_ADMIN);
  if (keepBpf)
    mask |= LastCapability() >= kCapBpf ? Bit(kCapBpf) | Bit(kCapPerfmon) : Bit(CAP_SYS_ADMIN);
  return mask;
}

bool KeepOnlyCapabilities(std::uint64_t mask) {
  const std::optional<CapabilitySets> sets = ReadOwnCapabilities();
  if (!sets)
    return false;
  // The bounding set first: dropping from it needs CAP_SETPCAP, which goes next. A process
  // without it (a helper started without rights) has nothing to drop, and no_new_privs and
  // the filter keep it from gaining any.
  const bool mayDrop = (sets->effective & Bit(CAP_SETPCAP)) != 0;
  for (int capability = 0; mayDrop && capability <= LastCapability(); ++capability)
    if ((mask & Bit(capability)) == 0 && ::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0)
      return false;
  if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0)
    return false;
  const CapabilitySets kept{sets->effective & mask, sets->permitted & mask, 0};
  return WriteOwnCapabilities(kept) && ReadOwnCapabilities() == kept;
}

bool InstallHelperSyscallFilter() {
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0)
    return false;
  const std::unique_ptr<void, FilterDeleter> filter(seccomp_init(SCMP_ACT_KILL_PROCESS));
  if (!filter || seccomp_attr_set(filter.get(), SCMP_FLTATR_CTL_TSYNC, 1) != 0)
    return false;
  for (const int call : kAllowedCalls)
    if (seccomp_rule_add(filter.get(), SCMP_ACT_ALLOW, call, 0) != 0)
      return false;
  return seccomp_load(filter.get()) == 0;
}

bool ConfineHelper(bool keepBpf) {
  return KeepOnlyCapabilities(HelperCapabilityMask(keepBpf)) && InstallHelperSyscallFilter();
}

}  // namespace halvane::helper
