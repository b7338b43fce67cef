// The socket-holdings iterator of a build without BPF support (no clang for the BPF target,
// bpftool or libbpf where it was built): it never loads.
#include "platform/linux/socket_holdings_iterator.h"

namespace halvane {

class SocketHoldingsIterator::Program {};

SocketHoldingsIterator::SocketHoldingsIterator(std::unique_ptr<Program> program)
    : program_(std::move(program)) {}

SocketHoldingsIterator::~SocketHoldingsIterator() = default;

std::unique_ptr<SocketHoldingsIterator> SocketHoldingsIterator::Load(const std::string&,
                                                                     std::string& reason) {
  reason = "built without BPF support";
  return nullptr;
}

std::optional<std::vector<SocketHolding>> SocketHoldingsIterator::Read(std::string& reason) {
  reason = "built without BPF support";
  return std::nullopt;
}

std::uint64_t SocketHoldingsIterator::BoundOnlyTcpSockets() const {
  return 0;
}

}  // namespace halvane
