#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

// The protocol between the program and halvane-helper, the small privileged program that
// polkit starts for it. Both ends speak over a pipe pair (the helper's standard input and
// output), one request answered by one reply, in order.
//
// Frame:   u32 body length (little-endian), then the body.
// Body:    u16 message kind (little-endian), then the message's fields. Integers are
//          little-endian; a text is a u16 byte count followed by the bytes (no terminator).
//
// Requests (program -> helper):
//   1 hello        u16 protocol version
//   2 owners       (no fields)
//   3 end process  u32 pid, u64 start time (clock ticks after boot, field 22 of
//                  /proc/PID/stat), text program path
//   4 close connection
//                  u8 family (4 or 6), 16 bytes local address, u16 local port, 16 bytes
//                  remote address, u16 remote port (addresses in network order, an IPv4
//                  address in the first four bytes and the rest zero), u32 interface index
//                  (link-local IPv6 only, else 0), u64 socket inode (0: no file stands for it)
// Replies (helper -> program):
//   0x8001 hello       u16 protocol version
//   0x8002 owners      u8 complete (1 when every process could be read),
//                      u32 socket count, then per socket: u64 inode, u32 owner pid;
//                      u32 process count, then per process: u32 pid, u64 start time,
//                      text image name, text program path
//   0x8003 end result  u16 EndProcessResult
//   0x8004 close result
//                      u16 CloseConnectionResult
//   0x80ff error       u16 HelperError
//
// The first request must be hello with a version the helper speaks; until then every other
// request is answered with kHelloNeeded. A request that cannot be decoded, or whose values are
// out of range, is answered with an error and the helper goes on. A frame longer than
// kMaxRequestBody, or one cut short by the end of the input, ends the helper; so does a wait of
// kIdleTimeout for the next request.
//
// Before it ends a process or closes a connection, the helper asks polkit whether the program
// that started it may (actions org.halvane.end-process and org.halvane.close-connection); a
// refusal is the result kNotAuthorized.
namespace halvane::helper {

inline constexpr std::uint16_t kProtocolVersion = 3;
inline constexpr std::size_t kFrameHeaderSize = 4;
inline constexpr std::size_t kMaxRequestBody = 8192;
inline constexpr std::size_t kMaxReplyBody = 512u * 1024 * 1024;
inline constexpr std::size_t kMaxPathBytes = 4095;
inline constexpr std::size_t kMaxNameBytes = 4095;
// The kernel never hands out a PID above this (PID_MAX_LIMIT).
inline constexpr std::uint32_t kMaxPid = 4194304;

enum class MessageKind : std::uint16_t {
  kHello = 1,
  kOwners = 2,
  kEndProcess = 3,
  kCloseConnection = 4,
  kHelloReply = 0x8001,
  kOwnersReply = 0x8002,
  kEndResult = 0x8003,
  kCloseResult = 0x8004,
  kError = 0x80ff,
};

enum class HelperError : std::uint16_t {
  kMalformed = 1,           // the fields do not fit the message kind
  kUnknownRequest = 2,      // a kind the helper does not know
  kUnsupportedVersion = 3,  // hello with another version
  kHelloNeeded = 4,         // a request before a successful hello
  kBadValue = 5,            // a PID, start time, path, address or port out of range
  kOutOfResources = 6,      // the helper ran out of descriptors or memory doing it
};

enum class EndProcessResult : std::uint16_t {
  kEnded = 0,           // SIGKILL was sent to the process
  kNoSuchProcess = 1,   // no process of that PID
  kProgramChanged = 2,  // the PID runs another program, or started at another time
  kRefused = 3,         // the kernel refused the signal
  kNotAuthorized = 4,   // polkit did not allow org.halvane.end-process to the program
};

enum class CloseConnectionResult : std::uint16_t {
  kClosed = 0,         // the kernel dropped the connection; the peer was sent a reset
  kNoSuchSocket = 1,   // no TCP socket has these ends, or it is listening or in time-wait
  kSocketChanged = 2,  // a socket has these ends, but another inode: not the one the user saw
  kRefused = 3,        // the kernel refused (no CAP_NET_ADMIN in the socket's namespace)
  kUnsupported = 4,    // the kernel cannot destroy sockets (no CONFIG_INET_DIAG_DESTROY)
  kNotAuthorized = 5,  // polkit did not allow org.halvane.close-connection to the program
};

struct HelloRequest {
  std::uint16_t version = kProtocolVersion;
  friend bool operator==(const HelloRequest&, const HelloRequest&) = default;
};
struct OwnersRequest {
  friend bool operator==(const OwnersRequest&, const OwnersRequest&) = default;
};
struct EndProcessRequest {
  std::uint32_t pid = 0;
  std::uint64_t startTime = 0;
  std::string programPath;
  friend bool operator==(const EndProcessRequest&, const EndProcessRequest&) = default;
};
// One TCP connection by its two ends, as the tables showed it, and the inode of its socket.
struct CloseConnectionRequest {
  bool ipv6 = false;
  std::array<std::uint8_t, 16> localAddr{};  // IPv4: the first four bytes
  std::uint16_t localPort = 0;
  std::array<std::uint8_t, 16> remoteAddr{};
  std::uint16_t remotePort = 0;
  std::uint32_t interfaceIndex = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const CloseConnectionRequest&, const CloseConnectionRequest&) = default;
};
using Request =
    std::variant<HelloRequest, OwnersRequest, EndProcessRequest, CloseConnectionRequest>;

struct SocketOwner {
  std::uint64_t inode = 0;
  std::uint32_t pid = 0;
  friend bool operator==(const SocketOwner&, const SocketOwner&) = default;
};
struct ProcessFacts {
  std::uint32_t pid = 0;
  std::uint64_t startTime = 0;
  std::string imageName;
  std::string programPath;
  friend bool operator==(const ProcessFacts&, const ProcessFacts&) = default;
};
struct OwnersReply {
  bool complete = false;
  std::vector<SocketOwner> sockets;
  std::vector<ProcessFacts> processes;
  friend bool operator==(const OwnersReply&, const OwnersReply&) = default;
};
struct HelloReply {
  std::uint16_t version = kProtocolVersion;
  friend bool operator==(const HelloReply&, const HelloReply&) = default;
};
struct EndResultReply {
  EndProcessResult result = EndProcessResult::kEnded;
  friend bool operator==(const EndResultReply&, const EndResultReply&) = default;
};
struct CloseResultReply {
  CloseConnectionResult result = CloseConnectionResult::kClosed;
  friend bool operator==(const CloseResultReply&, const CloseResultReply&) = default;
};
struct ErrorReply {
  HelperError error = HelperError::kMalformed;
  friend bool operator==(const ErrorReply&, const ErrorReply&) = default;
};
using Reply = std::variant<HelloReply, OwnersReply, EndResultReply, CloseResultReply, ErrorReply>;

// A whole frame (header and body) for each message.
std::vector<std::byte> EncodeRequest(const Request& request);
std::vector<std::byte> EncodeReply(const Reply& reply);

// The body length a frame header announces.
std::uint32_t FrameBodyLength(std::span<const std::byte, kFrameHeaderSize> header);

// Decodes one body (without its header). A request: the message, or the error to answer.
std::variant<Request, HelperError> DecodeRequest(std::span<const std::byte> body);
// A reply: none when the body is not a well-formed reply.
std::optional<Reply> DecodeReply(std::span<const std::byte> body);

// Whether an end-process request's values may be acted on: a PID from 2 to kMaxPid (never the
// first process), and an absolute program path of at most kMaxPathBytes bytes without control
// characters and without "." or ".." components (the kernel reports program files by their
// canonical path).
bool IsValidEndProcess(const EndProcessRequest& request);

// Whether a close-connection request's values may be acted on: both ports from 1 to 65535,
// neither address unspecified, an IPv4 request without bytes beyond the first four and without
// an interface, and an interface index only where one of the IPv6 addresses is link-local.
bool IsValidCloseConnection(const CloseConnectionRequest& request);

}  // namespace halvane::helper
