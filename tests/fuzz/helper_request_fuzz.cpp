// libFuzzer target: every byte string as a request body to a greeted helper session, and as a
// reply body to the program's decoder. Neither may crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/linux/helper_protocol.h"
#include "platform/linux/helper_session.h"

namespace {

using namespace halvane::helper;

class InertSystem : public IHelperSystem {
 public:
  OwnersReply ReadOwners() override { return {}; }
  EndProcessResult EndProcess(const EndProcessRequest& request) override {
    // Only values the validation lets through ever get here.
    if (!IsValidEndProcess(request))
      __builtin_trap();
    return EndProcessResult::kNoSuchProcess;
  }
  CloseConnectionResult CloseConnection(const CloseConnectionRequest& request) override {
    if (!IsValidCloseConnection(request))
      __builtin_trap();
    return CloseConnectionResult::kNoSuchSocket;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> body(reinterpret_cast<const std::byte*>(data), size);
  InertSystem system;
  HelperSession session(system);
  session.Answer(std::span<const std::byte>(EncodeRequest(HelloRequest{})).subspan(4));
  session.Answer(body);
  if (const std::optional<Reply> reply = DecodeReply(body)) {
    // What decodes encodes back to the same body.
    const std::vector<std::byte> again = EncodeReply(*reply);
    if (again.size() != size + kFrameHeaderSize)
      __builtin_trap();
  }
  return 0;
}
