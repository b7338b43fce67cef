/*
 * Serves the helper's end of the pipe. ServeRequests waits for input, reads one length-prefixed
 * frame and passes its body to a HelperSession, then writes the encoded reply, looping until input
 * ends, a frame breaks, output fails or the idle time passes. The session decodes each body and
 * refuses every request but a hello until a hello of the matching version has been answered.
 * Requests that change the system are carried out only after Authorize allows them. Exceptions
 * become error replies, so the loop goes on.
 */
#include "platform/linux/helper_session.h"

#include <poll.h>

#include <array>
#include <cerrno>
#include <exception>
#include <vector>

#include "platform/linux/stream_io.h"

namespace halvane::helper {

// Any action other than kEndProcess maps to the close-connection action.
const char* PolkitActionOf(GuardedAction action) {
  return action == GuardedAction::kEndProcess ? kEndProcessAction : kCloseConnectionAction;
}

Reply HelperSession::Answer(std::span<const std::byte> body) {
  std::variant<Request, HelperError> decoded = DecodeRequest(body);
  // A body that does not decode gets the decode error as its reply, and the session's state is
  // left as it was.
  if (const HelperError* error = std::get_if<HelperError>(&decoded))
    return ErrorReply{*error};
  return Answer(std::get<Request>(decoded));
}

Reply HelperSession::Answer(const Request& request) {
  if (const auto* hello = std::get_if<HelloRequest>(&request)) {
    // A hello of the wrong version leaves greeted_ unchanged, so a session already greeted stays
    // greeted.
    if (hello->version != kProtocolVersion)
      return ErrorReply{HelperError::kUnsupportedVersion};
    greeted_ = true;
    return HelloReply{kProtocolVersion};
  }
  if (!greeted_)
    return ErrorReply{HelperError::kHelloNeeded};
  try {
    if (std::holds_alternative<OwnersRequest>(request))
      return system_.ReadOwners();
    if (const auto* close = std::get_if<CloseConnectionRequest>(&request))
      return CloseResultReply{system_.Authorize(GuardedAction::kCloseConnection)
                                  ? system_.CloseConnection(*close)
                                  : CloseConnectionResult::kNotAuthorized};
    // Whatever request remains is taken as an end-process one; a refusal becomes kNotAuthorized
    // without the system being called.
    return EndResultReply{system_.Authorize(GuardedAction::kEndProcess)
                              ? system_.EndProcess(std::get<EndProcessRequest>(request))
                              : EndProcessResult::kNotAuthorized};
  } catch (const std::exception&) {
    // Out of descriptors or memory: this request fails, the next may not.
    return ErrorReply{HelperError::kOutOfResources};
  }
}

namespace {

// Whether input arrives (or the input ends) within `idle`.
bool InputWithin(int fd, std::chrono::milliseconds idle) {
  pollfd waiting{fd, POLLIN, 0};
  for (;;) {
    const int ready = ::poll(&waiting, 1, static_cast<int>(idle.count()));
    if (ready >= 0)
      return ready > 0;
    // An interrupted poll starts again with the full idle time.
    if (errno != EINTR)
      return true;  // the read that follows reports the trouble
  }
}

}  // namespace

ServeEnd ServeRequests(int inFd, int outFd, IHelperSystem& system, std::chrono::milliseconds idle) {
  HelperSession session(system);
  std::vector<std::byte> body;
  for (;;) {
    if (!InputWithin(inFd, idle))
      return ServeEnd::kIdle;
    std::array<std::byte, kFrameHeaderSize> header{};
    const std::size_t got = ReadFully(inFd, header);
    // Zero bytes means the input ended cleanly between two frames.
    if (got == 0)
      return ServeEnd::kInputClosed;
    if (got < header.size())
      return ServeEnd::kBrokenFrame;
    const std::uint32_t length = FrameBodyLength(header);
    // The length is checked before the resize, so a header alone cannot make the helper allocate
    // more than kMaxRequestBody.
    if (length > kMaxRequestBody)
      return ServeEnd::kBrokenFrame;
    // One buffer is reused for every request.
    body.resize(length);
    if (ReadFully(inFd, body) < length)
      return ServeEnd::kBrokenFrame;
    if (!WriteFully(outFd, EncodeReply(session.Answer(body))))
      return ServeEnd::kOutputClosed;
  }
}

}  // namespace halvane::helper
