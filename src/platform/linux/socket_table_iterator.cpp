/*
 * Loads the socket_table BPF skeleton through LoadIteratorProgram and hands it to a private
 * Program, which owns it until the iterator is destroyed. Each Read picks the attached link of the
 * TCP or the UDP program. ReadIteratorPass then runs one pass over that link into the caller's
 * buffer, and a failure becomes a reason string.
 */
#include "platform/linux/socket_table_iterator.h"

#include <unistd.h>

#include <bpf/bpf.h>
#include <bpf/libbpf.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/bpf_iter_pass.h"
#include "platform/linux/kernel_btf.h"
#include "platform/linux/resource_error.h"
#include "socket_table.skel.h"

namespace halvane {

// The loaded and attached programs.
class SocketTableIterator::Program {
 public:
  explicit Program(socket_table* skeleton) : skeleton_(skeleton) {}
  // The skeleton is destroyed together with its programs and links, and copying is deleted so that
  // this happens once.
  ~Program() { socket_table__destroy(skeleton_); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  int LinkFd(SocketTable table) const {
    // Any value other than kTcp selects the UDP link.
    return ::bpf_link__fd(table == SocketTable::kTcp ? skeleton_->links.tcp_table
                                                     : skeleton_->links.udp_table);
  }

 private:
  socket_table* skeleton_;
};

SocketTableIterator::SocketTableIterator(std::unique_ptr<Program> program)
    : program_(std::move(program)) {}

SocketTableIterator::~SocketTableIterator() = default;

std::unique_ptr<SocketTableIterator> SocketTableIterator::Load(const std::string& btfPath,
                                                               std::string& reason) {
  std::unique_ptr<Program> program = LoadIteratorProgram<Program>(
      btfPath, reason, socket_table__open_opts, socket_table__load, socket_table__attach);
  if (!program)
    return nullptr;
  return std::unique_ptr<SocketTableIterator>(new SocketTableIterator(std::move(program)));
}

bool SocketTableIterator::Read(SocketTable table, std::vector<std::byte>& records,
                               std::string& reason) {
  int error = 0;
  if (!ReadIteratorPass(program_->LinkFd(table), records, error)) {
    // The error goes to ThrowIfOutOfResources before any reason is built; the errno text is stored
    // only when that call returns.
    ThrowIfOutOfResources(error);
    reason = std::string("BPF iterator could not be read: ") + std::strerror(error);
    return false;
  }
  return true;
}

}  // namespace halvane
