#pragma once

namespace halvane {

// The running kernel's type information, which the BPF programs' field accesses are fitted to.
inline constexpr const char* kRunningKernelBtf = "/sys/kernel/btf/vmlinux";

}  // namespace halvane
