#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/fd_link_scan.h"
#include "platform/linux/kernel_btf.h"

namespace halvane {

// The kernel's own pass over every process's descriptors: a BPF iterator program
// (iter/task_file, bpf/socket_holdings.bpf.c) that writes one record for each open socket
// file, skipping threads that share their leader's descriptor table, and counts the descriptors
// of bound-only TCP sockets. It is loaded and attached
// once, its field accesses fitted to the running kernel's BTF, and each Read runs a new pass
// over the attached link.
class SocketHoldingsIterator {
 public:
  // Loads and attaches the program, fitted to the BTF at `btfPath`. None when the BTF is
  // missing, the kernel or this process's rights refuse the program, or this build has no BPF
  // support; `reason` then says which, in a few words.
  static std::unique_ptr<SocketHoldingsIterator> Load(const std::string& btfPath,
                                                      std::string& reason);

  ~SocketHoldingsIterator();
  SocketHoldingsIterator(const SocketHoldingsIterator&) = delete;
  SocketHoldingsIterator& operator=(const SocketHoldingsIterator&) = delete;

  // One pass: every (process, socket inode) the kernel's descriptor tables hold, a process
  // listed once per descriptor. None when the pass could not be read; `reason` then says why.
  std::optional<std::vector<SocketHolding>> Read(std::string& reason);
  // The descriptors of TCP sockets bound but neither listening nor connected that the last
  // Read saw (the kernel's TCP iterator does not walk those sockets).
  std::uint64_t BoundOnlyTcpSockets() const;

 private:
  class Program;
  explicit SocketHoldingsIterator(std::unique_ptr<Program> program);

  std::unique_ptr<Program> program_;
};

}  // namespace halvane
