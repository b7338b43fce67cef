#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace halvane {

// The table a socket-table iterator walks.
enum class SocketTable { kTcp, kUdp };

// The kernel's own passes over its TCP and UDP tables: BPF iterator programs (iter/tcp and
// iter/udp, bpf/socket_table.bpf.c) that write one socket_table_record for each IPv4 and IPv6
// socket of the reader's network namespace; DecodeSocketTableRecords reads them. Loaded and
// attached once, their field accesses fitted to the running kernel's BTF; each Read runs a new
// pass over the attached link.
class SocketTableIterator {
 public:
  // Loads and attaches both programs, fitted to the BTF at `btfPath`. None when the BTF is
  // missing, the kernel (before 5.9 has no iter/udp) or this process's rights refuse a program,
  // or this build has no BPF support; `reason` then says which, in a few words.
  static std::unique_ptr<SocketTableIterator> Load(const std::string& btfPath, std::string& reason);

  ~SocketTableIterator();
  SocketTableIterator(const SocketTableIterator&) = delete;
  SocketTableIterator& operator=(const SocketTableIterator&) = delete;

  // One pass over `table`: its records into `records`. False when the pass could not be read;
  // `reason` then says why.
  bool Read(SocketTable table, std::vector<std::byte>& records, std::string& reason);

 private:
  class Program;
  explicit SocketTableIterator(std::unique_ptr<Program> program);

  std::unique_ptr<Program> program_;
};

}  // namespace halvane
