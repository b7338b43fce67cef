/*
 * Wraps the libbpf skeleton of the socket-holdings iterator. Load opens, loads and attaches it
 * through LoadIteratorProgram, and Program owns the skeleton until destruction. Read runs one pass
 * over the attached link and turns the fixed-size socket_holding_record entries it emits into
 * SocketHolding pairs. The bound-only counter lives in the program's bss, memory shared with this
 * process: Read zeroes it before each pass, so BoundOnlyTcpSockets reports what that pass counted.
 */
#include "platform/linux/socket_holdings_iterator.h"

#include <linux/types.h>
#include <unistd.h>

#include <bpf/bpf.h>
#include <bpf/libbpf.h>

#include <cstring>

#include "platform/linux/bpf/socket_holding_record.h"
#include "platform/linux/bpf_iter_pass.h"
#include "platform/linux/resource_error.h"
#include "socket_holdings.skel.h"

namespace halvane {

// The loaded and attached program.
class SocketHoldingsIterator::Program {
 public:
  explicit Program(socket_holdings* skeleton) : skeleton_(skeleton) {}
  ~Program() { socket_holdings__destroy(skeleton_); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Each pass is read through this link's descriptor.
  int LinkFd() const { return ::bpf_link__fd(skeleton_->links.socket_holdings); }
  // The program's counter, in the memory it shares with this process.
  volatile __u64& BoundOnlyTcpSockets() { return skeleton_->bss->bound_only_tcp_sockets; }

 private:
  socket_holdings* skeleton_;
};

SocketHoldingsIterator::SocketHoldingsIterator(std::unique_ptr<Program> program)
    : program_(std::move(program)) {}

SocketHoldingsIterator::~SocketHoldingsIterator() = default;

std::unique_ptr<SocketHoldingsIterator> SocketHoldingsIterator::Load(const std::string& btfPath,
                                                                     std::string& reason) {
  std::unique_ptr<Program> program = LoadIteratorProgram<Program>(
      btfPath, reason, socket_holdings__open_opts, socket_holdings__load, socket_holdings__attach);
  if (!program)
    return nullptr;
  return std::unique_ptr<SocketHoldingsIterator>(new SocketHoldingsIterator(std::move(program)));
}

std::optional<std::vector<SocketHolding>> SocketHoldingsIterator::Read(std::string& reason) {
  // The pass's output goes with this call: between refreshes the window holds its rows alone.
  std::vector<std::byte> bytes;
  // Zeroing before the pass keeps counts from earlier passes out of this one.
  program_->BoundOnlyTcpSockets() = 0;
  int error = 0;
  if (!ReadIteratorPass(program_->LinkFd(), bytes, error)) {
    // The error goes to ThrowIfOutOfResources first; when that returns, the failure becomes the
    // reason and the caller falls back.
    ThrowIfOutOfResources(error);
    reason = std::string("BPF iterator could not be read: ") + std::strerror(error);
    return std::nullopt;
  }
  // The byte count is divided down, so a trailing partial record is dropped.
  std::vector<SocketHolding> holdings(bytes.size() / sizeof(socket_holding_record));
  for (std::size_t i = 0; i < holdings.size(); ++i) {
    socket_holding_record record;
    // memcpy is used because the byte buffer need not be aligned for the record type.
    std::memcpy(&record, bytes.data() + i * sizeof record, sizeof record);
    holdings[i] = {record.inode, record.tgid};
  }
  return holdings;
}

std::uint64_t SocketHoldingsIterator::BoundOnlyTcpSockets() const {
  return program_->BoundOnlyTcpSockets();
}

}  // namespace halvane
