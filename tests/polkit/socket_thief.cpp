// Another process of the window's account, as an attacker would write it: tries to copy every
// descriptor of the window (pidfd_getfd) and to attach to it (ptrace), and through any socket it
// copies asks the helper to end a process.
// Usage: halvane-e2e-thief WINDOW_PID VICTIM_PID VICTIM_START_TIME VICTIM_PROGRAM
// Prints "copied=N" (descriptors copied), "attached=0|1" and "ended=0|1".
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/helper_protocol.h"
#include "platform/linux/stream_io.h"

namespace {

using namespace halvane::helper;

// The reply to one request on `fd`; none when the other end does not speak the protocol.
std::optional<Reply> Ask(int fd, const Request& request) {
  if (!halvane::WriteFully(fd, EncodeRequest(request)))
    return std::nullopt;
  std::array<std::byte, kFrameHeaderSize> header{};
  if (halvane::ReadFully(fd, header) < header.size())
    return std::nullopt;
  const std::uint32_t length = FrameBodyLength(header);
  if (length > kMaxRequestBody)
    return std::nullopt;
  std::vector<std::byte> body(length);
  if (halvane::ReadFully(fd, body) < length)
    return std::nullopt;
  return DecodeReply(body);
}

bool EndThrough(int fd, const EndProcessRequest& end) {
  // A helper greets only once; the window's already has, so hello may be refused or answered.
  Ask(fd, HelloRequest{});
  const std::optional<Reply> reply = Ask(fd, end);
  const auto* result = reply ? std::get_if<EndResultReply>(&*reply) : nullptr;
  return result && result->result == EndProcessResult::kEnded;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5)
    return 2;
  const pid_t window = static_cast<pid_t>(std::atoi(argv[1]));
  const EndProcessRequest end{static_cast<std::uint32_t>(std::atoi(argv[2])),
                              std::strtoull(argv[3], nullptr, 10), argv[4]};
  const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, window, 0));
  int copied = 0;
  bool ended = false;
  for (int target = 0; pidfd >= 0 && target < 256 && !ended; ++target) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_getfd, pidfd, target, 0));
    if (fd < 0)
      continue;
    ++copied;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode))
      ended = EndThrough(fd, end);
    ::close(fd);
  }
  const bool attached = ::ptrace(PTRACE_ATTACH, window, nullptr, nullptr) == 0;
  if (attached) {
    ::waitpid(window, nullptr, 0);
    ::ptrace(PTRACE_DETACH, window, nullptr, nullptr);
  }
  std::printf("copied=%d\nattached=%d\nended=%d\n", copied, attached ? 1 : 0, ended ? 1 : 0);
  return 0;
}
