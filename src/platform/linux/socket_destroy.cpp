/*
 * Closes one TCP connection through the kernel's sock_diag netlink interface in two exchanges on
 * one netlink socket: a lookup by the connection's two ends, then a SOCK_DESTROY. RequestFor
 * builds both requests from the same CloseConnectionRequest, Exchange sends one request and
 * decodes only the first message of the reply, and ResultOfDestroy maps the destroy's error number
 * to a result. The lookup must come first, because its socket record supplies the state, the inode
 * and the cookie that DestroyTcpConnection checks and then hands to the destroy.
 */
#include "platform/linux/socket_destroy.h"

#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/linux/unique_fd.h"

namespace halvane::helper {
namespace {

// Guards against a kernel that stops answering; an answer normally comes at once.
constexpr time_t kReceiveTimeoutSeconds = 3;
// Exchange reads the reply with one recv of this many bytes, and the first message must fit in it
// whole.
constexpr std::size_t kReplyBufferSize = 8192;

// Header and body lie back to back so the pair goes out as one datagram; nlmsg_len is the size of
// the whole struct.
struct DiagRequest {
  nlmsghdr header;
  inet_diag_req_v2 body;
};

// What the kernel answered to one request: a socket record, or an error number (0: done).
struct DiagAnswer {
  std::optional<inet_diag_msg> socket;
  int error = 0;
};

// The states of a connection that is open or still closing with data to lose: a listening
// socket, one in time-wait, a closed one and a half-open request are never touched.
bool IsOpenConnectionState(std::uint8_t state) {
  // idiag_state holds the kernel's TCP state number, so the netinet/tcp.h constants compare
  // directly.
  switch (state) {
    case TCP_ESTABLISHED:
    case TCP_SYN_SENT:
    case TCP_FIN_WAIT1:
    case TCP_FIN_WAIT2:
    case TCP_CLOSE_WAIT:
    case TCP_LAST_ACK:
    case TCP_CLOSING:
      return true;
    default:
      return false;
  }
}

// Lays the port out big-endian whatever the host's byte order: port 443 (0x01BB) becomes the bytes
// 01 BB in memory.
std::uint16_t NetworkOrder(std::uint16_t port) {
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(port >> 8),
                                 static_cast<std::uint8_t>(port & 0xff)};
  std::uint16_t raw = 0;
  std::memcpy(&raw, bytes, sizeof raw);
  return raw;
}

DiagRequest RequestFor(const CloseConnectionRequest& close, std::uint16_t type,
                       std::uint16_t flags) {
  DiagRequest request{};
  request.header.nlmsg_len = sizeof request;
  request.header.nlmsg_type = type;
  request.header.nlmsg_flags = flags;
  request.header.nlmsg_seq = 1;
  request.body.sdiag_family = close.ipv6 ? AF_INET6 : AF_INET;
  request.body.sdiag_protocol = IPPROTO_TCP;
  // All state bits are set so the lookup finds the socket in any state; DestroyTcpConnection
  // judges the state itself.
  request.body.idiag_states = ~0U;
  inet_diag_sockid& id = request.body.id;
  id.idiag_sport = NetworkOrder(close.localPort);
  id.idiag_dport = NetworkOrder(close.remotePort);
  // For IPv4 only 4 bytes of each address are copied; the rest of idiag_src and idiag_dst stays
  // zero from the value-initialised request.
  const std::size_t addressSize = close.ipv6 ? 16 : 4;
  std::memcpy(id.idiag_src, close.localAddr.data(), addressSize);
  std::memcpy(id.idiag_dst, close.remoteAddr.data(), addressSize);
  id.idiag_if = close.interfaceIndex;
  // No cookie makes the kernel match by the ends alone; DestroyTcpConnection replaces both halves
  // for the destroy.
  id.idiag_cookie[0] = INET_DIAG_NOCOOKIE;
  id.idiag_cookie[1] = INET_DIAG_NOCOOKIE;
  return request;
}

// The first message of the kernel's reply: a socket record or an error (an acknowledgement
// is error 0). A reply that cannot be read counts as EIO.
DiagAnswer Exchange(int fd, const DiagRequest& request) {
  // The zeroed nl_pid addresses the kernel.
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  if (::sendto(fd, &request, sizeof request, 0, reinterpret_cast<const sockaddr*>(&kernel),
               sizeof kernel) != static_cast<ssize_t>(sizeof request))
    return {std::nullopt, EIO};
  alignas(nlmsghdr) std::byte buffer[kReplyBufferSize];
  ssize_t received;
  // A signal interrupts recv and it is retried; the receive timeout instead returns -1, which the
  // length check below turns into EIO.
  do {
    received = ::recv(fd, buffer, sizeof buffer, 0);
  } while (received < 0 && errno == EINTR);
  if (received < static_cast<ssize_t>(NLMSG_HDRLEN))
    return {std::nullopt, EIO};
  nlmsghdr header;
  std::memcpy(&header, buffer, sizeof header);
  // A message longer than the bytes received was cut short and cannot be trusted.
  if (header.nlmsg_len > static_cast<std::size_t>(received))
    return {std::nullopt, EIO};
  const std::byte* payload = buffer + NLMSG_HDRLEN;
  const std::size_t payloadSize = header.nlmsg_len - NLMSG_HDRLEN;
  if (header.nlmsg_type == NLMSG_ERROR && payloadSize >= sizeof(nlmsgerr)) {
    nlmsgerr error;
    std::memcpy(&error, payload, sizeof error);
    // nlmsgerr carries a negated errno, so -ENOENT becomes ENOENT, and an acknowledgement's 0
    // stays 0.
    return {std::nullopt, -error.error};
  }
  if (header.nlmsg_type == SOCK_DIAG_BY_FAMILY && payloadSize >= sizeof(inet_diag_msg)) {
    inet_diag_msg socket;
    std::memcpy(&socket, payload, sizeof socket);
    return {socket, 0};
  }
  return {std::nullopt, EIO};
}

CloseConnectionResult ResultOfDestroy(int error) {
  switch (error) {
    case 0:
      return CloseConnectionResult::kClosed;
    case ENOENT:
      return CloseConnectionResult::kNoSuchSocket;
    case ESTALE:
      return CloseConnectionResult::kSocketChanged;
    case EOPNOTSUPP:
      return CloseConnectionResult::kUnsupported;
    default:
      return CloseConnectionResult::kRefused;
  }
}

}  // namespace

CloseConnectionResult DestroyTcpConnection(const CloseConnectionRequest& request) {
  // UniqueFd closes the netlink socket on every return below.
  const UniqueFd fd(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
  if (!fd.IsOpen())
    return CloseConnectionResult::kRefused;
  const timeval timeout{kReceiveTimeoutSeconds, 0};
  ::setsockopt(fd.get(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

  const DiagAnswer found =
      Exchange(fd.get(), RequestFor(request, SOCK_DIAG_BY_FAMILY, NLM_F_REQUEST));
  // ENOENT from the lookup means no socket has these ends; any other failure is reported as a
  // refusal.
  if (!found.socket)
    return found.error == ENOENT ? CloseConnectionResult::kNoSuchSocket
                                 : CloseConnectionResult::kRefused;
  if (!IsOpenConnectionState(found.socket->idiag_state))
    return CloseConnectionResult::kNoSuchSocket;
  if (found.socket->idiag_inode != request.inode)
    return CloseConnectionResult::kSocketChanged;

  DiagRequest destroy = RequestFor(request, SOCK_DESTROY, NLM_F_REQUEST | NLM_F_ACK);
  // With the found cookie the kernel destroys only that very socket, not one that took the same
  // ends after the lookup.
  destroy.body.id.idiag_cookie[0] = found.socket->id.idiag_cookie[0];
  destroy.body.id.idiag_cookie[1] = found.socket->id.idiag_cookie[1];
  const DiagAnswer done = Exchange(fd.get(), destroy);
  // A socket record in answer to a destroy is unexpected and is treated as EIO, giving kRefused.
  return ResultOfDestroy(done.socket ? EIO : done.error);
}

}  // namespace halvane::helper
