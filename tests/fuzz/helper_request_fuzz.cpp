// libFuzzer target: every byte string as a whole helper session (a stream of request frames after
// a hello, served by ServeRequests with an inert system that allows or refuses changes), as one
// request body to a greeted session, and as a reply body to the program's decoder. None may
// crash, hang or read out of bounds.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/linux/helper_protocol.h"
#include "platform/linux/helper_session.h"
#include "platform/linux/stream_io.h"

namespace {

using namespace halvane::helper;

// What a pipe holds without a reader, so the whole session can be written before it is served.
constexpr std::size_t kMaxSessionBytes = 60000;

class InertSystem : public IHelperSystem {
 public:
  explicit InertSystem(bool allowed) : allowed_(allowed) {}
  bool Authorize(GuardedAction) override { return allowed_; }
  OwnersReply ReadOwners() override { return {true, {{1, 2}}, {{2, 3, "x", "/x"}}}; }
  EndProcessResult EndProcess(const EndProcessRequest& request) override {
    // Only values the validation lets through, and only once allowed, ever get here.
    if (!allowed_ || !IsValidEndProcess(request))
      __builtin_trap();
    return EndProcessResult::kNoSuchProcess;
  }
  CloseConnectionResult CloseConnection(const CloseConnectionRequest& request) override {
    if (!allowed_ || !IsValidCloseConnection(request))
      __builtin_trap();
    return CloseConnectionResult::kNoSuchSocket;
  }

 private:
  bool allowed_;
};

// The bytes after a hello frame, served to the end: the session must end, and only as the input
// allows (its end, or a broken frame).
void ServeSession(std::span<const std::byte> stream, bool allowed) {
  int in[2];
  const int out = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (stream.size() > kMaxSessionBytes || out < 0 || ::pipe2(in, O_CLOEXEC) != 0)
    __builtin_trap();
  std::vector<std::byte> session = EncodeRequest(HelloRequest{});
  session.insert(session.end(), stream.begin(), stream.end());
  if (!halvane::WriteFully(in[1], session))
    __builtin_trap();
  ::close(in[1]);
  InertSystem system(allowed);
  const ServeEnd end = ServeRequests(in[0], out, system, std::chrono::milliseconds(0));
  if (end != ServeEnd::kInputClosed && end != ServeEnd::kBrokenFrame)
    __builtin_trap();
  ::close(in[0]);
  ::close(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::byte> body(reinterpret_cast<const std::byte*>(data), size);
  if (size <= kMaxSessionBytes && size > 0)
    ServeSession(body.subspan(1), (data[0] & 1) != 0);
  InertSystem system(true);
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
