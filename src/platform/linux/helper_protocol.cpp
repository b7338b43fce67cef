/*
 * Turns the helper protocol's messages into framed bytes and back, and checks request values
 * before the helper acts on them. Encoding visits the Request or Reply variant with RequestEncoder
 * or ReplyEncoder. These append little-endian fields to a FrameWriter, whose first four bytes are
 * reserved until Finish fills in the body length. Decoding walks a body with a BodyReader, whose
 * reads fail once the body runs out and then stay failed, so a whole chain of reads is checked
 * once. DecodeRequest maps bad input to the HelperError to answer, while DecodeReply returns none.
 */
#include "platform/linux/helper_protocol.h"

#include <limits>

namespace halvane::helper {
namespace {

// The family byte of a close-connection request.
constexpr std::uint8_t kFamilyIpv4 = 4;
constexpr std::uint8_t kFamilyIpv6 = 6;

// Appends little-endian fields to a frame and fills in its length at the end.
class FrameWriter {
 public:
  // The header bytes are reserved up front so that fields append after them; Finish overwrites
  // them once the body size is known.
  FrameWriter() { bytes_.resize(kFrameHeaderSize); }

  FrameWriter& Kind(MessageKind kind) { return U16(static_cast<std::uint16_t>(kind)); }
  FrameWriter& U8(std::uint8_t value) { return Little(value, 1); }
  FrameWriter& U16(std::uint16_t value) { return Little(value, 2); }
  FrameWriter& U32(std::uint32_t value) { return Little(value, 4); }
  FrameWriter& U64(std::uint64_t value) { return Little(value, 8); }
  FrameWriter& Address(const std::array<std::uint8_t, 16>& address) {
    for (const std::uint8_t byte : address)
      U8(byte);
    return *this;
  }
  // A text longer than a u16 count can hold is cut; the encoders' callers keep within it.
  FrameWriter& Text(const std::string& text) {
    // Example: a 70000-byte text is written with count 65535 and only its first 65535 bytes.
    const std::size_t size = std::min<std::size_t>(text.size(), 0xffff);
    U16(static_cast<std::uint16_t>(size));
    const auto* data = reinterpret_cast<const std::byte*>(text.data());
    bytes_.insert(bytes_.end(), data, data + size);
    return *this;
  }

  std::vector<std::byte> Finish() {
    // The body includes the kind: a hello frame's body is 4 bytes, its u16 kind and u16 version.
    const std::size_t body = bytes_.size() - kFrameHeaderSize;
    for (std::size_t i = 0; i < kFrameHeaderSize; ++i)
      bytes_[i] = static_cast<std::byte>((body >> (8 * i)) & 0xff);
    // The bytes are moved out, so a writer yields its frame once.
    return std::move(bytes_);
  }

 private:
  // The value is widened to 64 bits and its lowest `size` bytes are emitted low byte first, so
  // U16(0x8002) appends 02 80.
  FrameWriter& Little(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
      bytes_.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xff));
    return *this;
  }

  std::vector<std::byte> bytes_;
};

// Reads little-endian fields from a body; every read past the end fails and leaves it failed.
class BodyReader {
 public:
  explicit BodyReader(std::span<const std::byte> body) : body_(body) {}

  bool U8(std::uint8_t& value) { return Little(value, 1); }
  bool U16(std::uint16_t& value) { return Little(value, 2); }
  bool U32(std::uint32_t& value) { return Little(value, 4); }
  bool U64(std::uint64_t& value) { return Little(value, 8); }
  bool Address(std::array<std::uint8_t, 16>& address) {
    for (std::uint8_t& byte : address)
      if (!U8(byte))
        return false;
    return true;
  }
  bool Text(std::string& text, std::size_t maxBytes) {
    std::uint16_t size = 0;
    // The declared count is checked against both the caller's limit and the bytes left, so a count
    // of 0xffff in a short body fails before any copy.
    if (!U16(size) || size > maxBytes || size > Remaining())
      return Fail();
    text.assign(reinterpret_cast<const char*>(body_.data() + at_), size);
    at_ += size;
    return true;
  }
  // A count of items of at least `minItemSize` bytes each that the rest of the body can hold.
  bool Count(std::uint32_t& count, std::size_t minItemSize) {
    // A count that could not fit even if each item were minItemSize bytes is rejected, which
    // bounds the caller's resize. With 100 bytes left and 12-byte items, any count above 8 fails.
    // Fail returns false, so `|| Fail()` both marks the reader and yields the result.
    return U32(count) && (count <= Remaining() / minItemSize || Fail());
  }
  // Zero once failed, so every later read also fails its size check.
  std::size_t Remaining() const { return ok_ ? body_.size() - at_ : 0; }
  // False after a failure, so a failed chain never looks like a complete body.
  bool AtEnd() const { return ok_ && at_ == body_.size(); }

 private:
  template <typename T>
  bool Little(T& value, std::size_t size) {
    if (!ok_ || Remaining() < size)
      return Fail();
    std::uint64_t read = 0;
    for (std::size_t i = 0; i < size; ++i)
      read |= std::uint64_t{std::to_integer<std::uint8_t>(body_[at_ + i])} << (8 * i);
    at_ += size;
    value = static_cast<T>(read);
    return true;
  }
  bool Fail() {
    ok_ = false;
    return false;
  }

  std::span<const std::byte> body_;
  std::size_t at_ = 0;
  bool ok_ = true;
};

struct RequestEncoder {
  FrameWriter& out;
  void operator()(const HelloRequest& r) { out.Kind(MessageKind::kHello).U16(r.version); }
  void operator()(const OwnersRequest&) { out.Kind(MessageKind::kOwners); }
  void operator()(const EndProcessRequest& r) {
    out.Kind(MessageKind::kEndProcess).U32(r.pid).U64(r.startTime).Text(r.programPath);
  }
  void operator()(const CloseConnectionRequest& r) {
    // The flag travels as a family byte of 4 or 6, which DecodeCloseConnection checks.
    out.Kind(MessageKind::kCloseConnection).U8(r.ipv6 ? kFamilyIpv6 : kFamilyIpv4);
    out.Address(r.localAddr).U16(r.localPort).Address(r.remoteAddr).U16(r.remotePort);
    out.U32(r.interfaceIndex).U64(r.inode);
  }
};

struct ReplyEncoder {
  FrameWriter& out;
  void operator()(const HelloReply& r) { out.Kind(MessageKind::kHelloReply).U16(r.version); }
  void operator()(const OwnersReply& r) {
    out.Kind(MessageKind::kOwnersReply).U8(r.complete ? 1 : 0);
    out.U32(static_cast<std::uint32_t>(r.sockets.size()));
    for (const SocketOwner& s : r.sockets)
      out.U64(s.inode).U32(s.pid);
    out.U32(static_cast<std::uint32_t>(r.processes.size()));
    for (const ProcessFacts& p : r.processes)
      out.U32(p.pid).U64(p.startTime).Text(p.imageName).Text(p.programPath);
  }
  void operator()(const EndResultReply& r) {
    out.Kind(MessageKind::kEndResult).U16(static_cast<std::uint16_t>(r.result));
  }
  void operator()(const CloseResultReply& r) {
    out.Kind(MessageKind::kCloseResult).U16(static_cast<std::uint16_t>(r.result));
  }
  void operator()(const ErrorReply& r) {
    out.Kind(MessageKind::kError).U16(static_cast<std::uint16_t>(r.error));
  }
};

std::optional<OwnersReply> DecodeOwners(BodyReader& in) {
  OwnersReply reply;
  std::uint8_t complete = 0;
  std::uint32_t count = 0;
  // A socket entry is 12 bytes, a u64 inode and a u32 pid. The complete byte must be exactly 0 or
  // 1.
  if (!in.U8(complete) || complete > 1 || !in.Count(count, 12))
    return std::nullopt;
  reply.complete = complete == 1;
  reply.sockets.resize(count);
  for (SocketOwner& s : reply.sockets)
    if (!in.U64(s.inode) || !in.U32(s.pid))
      return std::nullopt;
  // A process entry is at least 16 bytes: u32 pid, u64 start time and two u16 text counts, before
  // the texts themselves.
  if (!in.Count(count, 16))
    return std::nullopt;
  reply.processes.resize(count);
  for (ProcessFacts& p : reply.processes)
    if (!in.U32(p.pid) || !in.U64(p.startTime) || !in.Text(p.imageName, kMaxNameBytes) ||
        !in.Text(p.programPath, kMaxPathBytes))
      return std::nullopt;
  return reply;
}

std::variant<Request, HelperError> DecodeCloseConnection(BodyReader& in) {
  CloseConnectionRequest close;
  std::uint8_t family = 0;
  // A short body or trailing bytes give kMalformed. Values are judged only after the whole body
  // has parsed, so range problems give kBadValue instead.
  if (!in.U8(family) || !in.Address(close.localAddr) || !in.U16(close.localPort) ||
      !in.Address(close.remoteAddr) || !in.U16(close.remotePort) || !in.U32(close.interfaceIndex) ||
      !in.U64(close.inode) || !in.AtEnd())
    return HelperError::kMalformed;
  if (family != kFamilyIpv4 && family != kFamilyIpv6)
    return HelperError::kBadValue;
  close.ipv6 = family == kFamilyIpv6;
  if (!IsValidCloseConnection(close))
    return HelperError::kBadValue;
  return close;
}

bool IsUnspecified(const std::array<std::uint8_t, 16>& address) {
  for (const std::uint8_t byte : address)
    if (byte != 0)
      return false;
  return true;
}

// True when any of bytes 4 to 15 is set, which an IPv4 address here must not have.
bool BeyondIpv4(const std::array<std::uint8_t, 16>& address) {
  for (std::size_t i = 4; i < address.size(); ++i)
    if (address[i] != 0)
      return true;
  return false;
}

bool IsLinkLocal(const std::array<std::uint8_t, 16>& address) {
  // Matches fe80::/10: first byte 0xfe and the top two bits of the second byte 10, so fe80 through
  // febf.
  return address[0] == 0xfe && (address[1] & 0xc0) == 0x80;
}

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  // ASCII controls 0x00 to 0x1f and DEL only; bytes above 0x7f are ordinary, so UTF-8 paths pass.
  return byte < 0x20 || byte == 0x7f;
}

// "/a/./b", "/a/../b", "/a/." and "/.." hold a component of dots only.
bool HasDotComponent(const std::string& path) {
  std::size_t at = 0;
  while (at < path.size()) {
    // Each part between slashes is checked. The empty parts from a leading '/' or from "//" are
    // neither "." nor "..". Setting at to end + 1 steps past the slash and ends the loop at the
    // end of the text. Example: "/a/../b" yields "", "a", then "..", which returns true.
    const std::size_t next = path.find('/', at);
    const std::size_t end = next == std::string::npos ? path.size() : next;
    const std::string_view part(path.data() + at, end - at);
    if (part == "." || part == "..")
      return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

std::vector<std::byte> EncodeRequest(const Request& request) {
  FrameWriter out;
  std::visit(RequestEncoder{out}, request);
  return out.Finish();
}

std::vector<std::byte> EncodeReply(const Reply& reply) {
  FrameWriter out;
  std::visit(ReplyEncoder{out}, reply);
  return out.Finish();
}

// The four header bytes are read low byte first, so 00 01 00 00 gives 256.
std::uint32_t FrameBodyLength(std::span<const std::byte, kFrameHeaderSize> header) {
  std::uint32_t length = 0;
  for (std::size_t i = 0; i < kFrameHeaderSize; ++i)
    length |= std::uint32_t{std::to_integer<std::uint8_t>(header[i])} << (8 * i);
  return length;
}

std::variant<Request, HelperError> DecodeRequest(std::span<const std::byte> body) {
  BodyReader in(body);
  std::uint16_t kind = 0;
  if (!in.U16(kind))
    return HelperError::kMalformed;
  // Kinds not listed, including the reply kinds, reach default and are answered with
  // kUnknownRequest.
  switch (static_cast<MessageKind>(kind)) {
    case MessageKind::kHello: {
      HelloRequest hello;
      if (!in.U16(hello.version) || !in.AtEnd())
        return HelperError::kMalformed;
      return hello;
    }
    case MessageKind::kOwners:
      if (!in.AtEnd())
        return HelperError::kMalformed;
      return OwnersRequest{};
    case MessageKind::kEndProcess: {
      EndProcessRequest end;
      // The text limit is the full u16 range, so an overlong path still decodes and
      // IsValidEndProcess then turns it into kBadValue rather than kMalformed.
      if (!in.U32(end.pid) || !in.U64(end.startTime) || !in.Text(end.programPath, 0xffff) ||
          !in.AtEnd())
        return HelperError::kMalformed;
      if (!IsValidEndProcess(end))
        return HelperError::kBadValue;
      return end;
    }
    case MessageKind::kCloseConnection:
      return DecodeCloseConnection(in);
    default:
      return HelperError::kUnknownRequest;
  }
}

std::optional<Reply> DecodeReply(std::span<const std::byte> body) {
  BodyReader in(body);
  std::uint16_t kind = 0;
  if (!in.U16(kind))
    return std::nullopt;
  // Stays empty when the kind is unknown or a field fails to read.
  std::optional<Reply> reply;
  std::uint16_t value = 0;
  switch (static_cast<MessageKind>(kind)) {
    case MessageKind::kHelloReply:
      if (in.U16(value))
        reply = HelloReply{value};
      break;
    case MessageKind::kOwnersReply:
      if (std::optional<OwnersReply> owners = DecodeOwners(in))
        reply = std::move(*owners);
      break;
    case MessageKind::kEndResult:
      // Values above the last enumerator are rejected, so the cast yields only a listed result.
      if (in.U16(value) && value <= static_cast<std::uint16_t>(EndProcessResult::kNotAuthorized))
        reply = EndResultReply{static_cast<EndProcessResult>(value)};
      break;
    case MessageKind::kCloseResult:
      if (in.U16(value) &&
          value <= static_cast<std::uint16_t>(CloseConnectionResult::kNotAuthorized))
        reply = CloseResultReply{static_cast<CloseConnectionResult>(value)};
      break;
    case MessageKind::kError:
      if (in.U16(value))
        reply = ErrorReply{static_cast<HelperError>(value)};
      break;
    default:
      break;
  }
  // Rejects trailing bytes after any reply. It also rejects a failed read, since AtEnd is false
  // once the reader has failed.
  if (!in.AtEnd())
    return std::nullopt;
  return reply;
}

bool IsValidEndProcess(const EndProcessRequest& request) {
  const std::string& path = request.programPath;
  // PIDs 0 and 1 are refused; kMaxPid itself is accepted.
  if (request.pid < 2 || request.pid > kMaxPid)
    return false;
  if (path.empty() || path.size() > kMaxPathBytes || path.front() != '/')
    return false;
  for (const char c : path)
    if (IsControlByte(c))
      return false;
  return !HasDotComponent(path);
}

bool IsValidCloseConnection(const CloseConnectionRequest& request) {
  if (request.localPort == 0 || request.remotePort == 0)
    return false;
  if (IsUnspecified(request.localAddr) || IsUnspecified(request.remoteAddr))
    return false;
  // IPv4 requests may carry only four address bytes and never an interface index.
  if (!request.ipv6)
    return !BeyondIpv4(request.localAddr) && !BeyondIpv4(request.remoteAddr) &&
           request.interfaceIndex == 0;
  // Example: an IPv6 request with interface 3 passes only if one end lies in fe80::/10, while
  // interface 0 always passes this check.
  return request.interfaceIndex == 0 || IsLinkLocal(request.localAddr) ||
         IsLinkLocal(request.remoteAddr);
}

}  // namespace halvane::helper
