// The socket-table iterator of a build without BPF support (no clang for the BPF target,
// bpftool or libbpf where it was built): it never loads.
#include "platform/linux/socket_table_iterator.h"

namespace halvane {

class SocketTableIterator::Program {};

SocketTableIterator::SocketTableIterator(std::unique_ptr<Program> program)
    : program_(std::move(program)) {}

SocketTableIterator::~SocketTableIterator() = default;

std::unique_ptr<SocketTableIterator> SocketTableIterator::Load(const std::string&,
                                                               std::string& reason) {
  reason = "built without BPF support";
  return nullptr;
}

bool SocketTableIterator::Read(SocketTable, std::vector<std::byte>&, std::string& reason) {
  reason = "built without BPF support";
  return false;
}

}  // namespace halvane
