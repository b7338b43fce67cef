/*
 * Loops over read, or over send and write, until a whole buffer has moved, repeating any call cut
 * short by a signal.
 */
#include "platform/linux/stream_io.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace halvane {

std::size_t ReadFully(int fd, std::span<std::byte> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::read(fd, buffer.data() + done, buffer.size() - done);
    if (got < 0 && errno == EINTR)
      continue;
    // Zero marks the end of input and any other error ends the loop too; the count so far is
    // returned.
    if (got <= 0)
      break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

namespace {

ssize_t WriteSome(int fd, const std::byte* data, std::size_t size) {
  const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
  // Pipes and files fail send with ENOTSOCK and are written with write instead.
  if (sent < 0 && errno == ENOTSOCK)
    return ::write(fd, data, size);
  return sent;
}

}  // namespace

bool WriteFully(int fd, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = WriteSome(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR)
      continue;
    // No progress counts as failure, so the loop cannot spin forever.
    if (put <= 0)
      return false;
    done += static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace halvane
