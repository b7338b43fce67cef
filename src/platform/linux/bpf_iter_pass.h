#pragma once
#include <unistd.h>

#include <bpf/libbpf.h>

#include <cerrno>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/kernel_btf.h"

namespace halvane {

// What the BPF iterators share: libbpf kept quiet, the reason a step failed, and one pass read.

// Makes libbpf keep its first warning on the calling thread instead of printing it, and forgets
// the one kept before.
void StartKeepingLibbpfWarning();

// "<step>: <error text>", with libbpf's first warning since StartKeepingLibbpfWarning when it
// gave one.
std::string LibbpfFailureText(const char* step, int error);

// Reads every byte a new pass over the attached iterator link gives into `bytes` (resized to
// what came); false when the pass failed, `error` then holding the errno.
bool ReadIteratorPass(int linkFd, std::vector<std::byte>& bytes, int& error);

// Opens a BPF skeleton fitted to the BTF at `btfPath`, hands it to a new `Program` (which
// destroys it), loads and attaches it; null with `reason` set when a step fails.
template <class Program, class Skeleton>
std::unique_ptr<Program> LoadIteratorProgram(const std::string& btfPath, std::string& reason,
                                             Skeleton* (*open)(const bpf_object_open_opts*),
                                             int (*load)(Skeleton*), int (*attach)(Skeleton*)) {
  if (::access(btfPath.c_str(), R_OK) != 0) {
    reason = "no kernel BTF at " + btfPath;
    return nullptr;
  }
  StartKeepingLibbpfWarning();
  bpf_object_open_opts options{};
  options.sz = sizeof options;
  // libbpf reads the kernel's own BTF once for both the fitting and the attachment; another
  // file would be read beside it.
  if (btfPath != kRunningKernelBtf)
    options.btf_custom_path = btfPath.c_str();
  Skeleton* skeleton = open(&options);
  if (skeleton == nullptr) {
    reason = LibbpfFailureText("BPF object did not open", errno);
    return nullptr;
  }
  auto program = std::make_unique<Program>(skeleton);
  if (const int error = load(skeleton); error != 0) {
    reason = LibbpfFailureText("BPF program did not load", -error);
    return nullptr;
  }
  if (const int error = attach(skeleton); error != 0) {
    reason = LibbpfFailureText("BPF iterator did not attach", -error);
    return nullptr;
  }
  return program;
}

}  // namespace halvane
