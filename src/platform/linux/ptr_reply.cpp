/*
 * Builds the reverse-lookup name for an address, and decodes a DNS reply to a PTR question into a
 * LookupAnswer. ReadPtrReply checks the 12-byte header and maps NXDOMAIN to no name and any other
 * nonzero code to a failure. It then skips the questions and passes the answer section to
 * FirstPtrRecord. MessageReader keeps one cursor into the message and refuses every read that
 * would pass its end, so each step fails by returning none instead of reading out of bounds.
 */
#include "platform/linux/ptr_reply.h"

#include <optional>

namespace halvane {
namespace {

constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kLongestWireName = 255;
constexpr std::uint16_t kTypePtr = 12;
constexpr std::uint16_t kClassIn = 1;
constexpr std::uint16_t kReplyBit = 0x8000;
constexpr std::uint16_t kRcodeMask = 0x000f;
constexpr std::uint16_t kRcodeNoError = 0;
constexpr std::uint16_t kRcodeNxDomain = 3;
constexpr std::uint8_t kPointerBits = 0xc0;

constexpr char kHexDigits[] = "0123456789abcdef";

// Reads the message front to back; every read checks the bytes are there.
class MessageReader {
 public:
  explicit MessageReader(std::span<const std::uint8_t> message) : message_(message) {}

  std::optional<std::uint16_t> U16() {
    if (!Has(2))
      return std::nullopt;
    // Big-endian, as on the wire: the bytes 0x12 0x34 give 0x1234.
    const std::uint16_t value = static_cast<std::uint16_t>(message_[at_] << 8 | message_[at_ + 1]);
    at_ += 2;
    return value;
  }
  std::optional<std::uint32_t> U32() {
    const std::optional<std::uint16_t> high = U16();
    // Both halves are read even when the first one fails; a message cut short then gives none.
    const std::optional<std::uint16_t> low = U16();
    if (!high || !low)
      return std::nullopt;
    return static_cast<std::uint32_t>(*high) << 16 | *low;
  }
  bool Skip(std::size_t count) {
    if (!Has(count))
      return false;
    at_ += count;
    return true;
  }
  // The name at the reader's place, which moves past it (not past where a pointer leads).
  std::optional<std::string> Name() {
    std::string text;
    std::size_t wireLength = 0;
    std::size_t at = at_;
    // After the first pointer the cursor stays just past it, because the rest of the name lies
    // elsewhere in the message.
    bool jumped = false;
    while (true) {
      if (at >= message_.size())
        return std::nullopt;
      const std::uint8_t length = message_[at];
      if ((length & kPointerBits) == kPointerBits) {
        if (at + 1 >= message_.size())
          return std::nullopt;
        const std::size_t target =
            static_cast<std::size_t>(length & ~kPointerBits) << 8 | message_[at + 1];
        if (target >= at)  // only backwards: no loop
          return std::nullopt;
        if (!jumped)
          at_ = at + 2;
        jumped = true;
        at = target;
        continue;
      }
      if ((length & kPointerBits) != 0)  // the extended label types are not used
        return std::nullopt;
      // Each label counts its length byte plus its content, and the zero byte at the end counts
      // one, so the 255 limit covers the whole wire form.
      wireLength += 1u + length;
      if (wireLength > kLongestWireName || at + 1 + length > message_.size())
        return std::nullopt;
      if (length == 0)
        break;
      if (!text.empty())
        text += '.';
      // Label bytes are copied as they are; a dot inside a label is not escaped.
      text.append(reinterpret_cast<const char*>(message_.data() + at + 1), length);
      at += 1u + length;
    }
    if (!jumped)
      at_ = at + 1;
    return text;
  }
  std::size_t At() const { return at_; }

 private:
  bool Has(std::size_t count) const { return message_.size() - at_ >= count; }

  std::span<const std::uint8_t> message_;
  std::size_t at_ = 0;
};

LookupAnswer Failed() {
  return LookupAnswer::Failed();
}

LookupAnswer NoName() {
  return LookupAnswer::NoName();
}

// The first PTR record among `count` records; none when they hold none; a failure when they are
// malformed.
std::optional<LookupAnswer> FirstPtrRecord(MessageReader& reader, std::uint16_t count) {
  for (std::uint16_t i = 0; i < count; ++i) {
    if (!reader.Name())
      return Failed();
    const auto type = reader.U16();
    const auto klass = reader.U16();
    const auto ttl = reader.U32();
    const auto dataLength = reader.U16();
    if (!type || !klass || !ttl || !dataLength)
      return Failed();
    // Where the record's data must end. A PTR name that ends anywhere else makes the reply
    // malformed.
    const std::size_t dataEnd = reader.At() + *dataLength;
    if (*type != kTypePtr || *klass != kClassIn) {
      if (!reader.Skip(*dataLength))
        return Failed();
      continue;
    }
    const std::optional<std::string> name = reader.Name();
    if (!name || reader.At() != dataEnd)
      return Failed();
    const std::uint32_t seconds = (*ttl & 0x80000000u) != 0 ? 0 : *ttl;
    return LookupAnswer::Named(*name, seconds);
  }
  // None tells the caller that no PTR record was found. A malformed record has already returned a
  // failure above.
  return std::nullopt;
}

}  // namespace

std::string ReverseLookupName(const LookupAddress& address) {
  std::string name;
  if (!address.ipv6) {
    for (int i = 3; i >= 0; --i)
      name += std::to_string(address.bytes[static_cast<std::size_t>(i)]) + '.';
    return name + "in-addr.arpa";
  }
  for (int i = 15; i >= 0; --i) {
    const std::uint8_t byte = address.bytes[static_cast<std::size_t>(i)];
    // Bytes from last to first, each with its low nibble first: a final byte 0xab starts the name
    // with "b.a.".
    name += kHexDigits[byte & 0x0f];
    name += '.';
    name += kHexDigits[byte >> 4];
    name += '.';
  }
  return name + "ip6.arpa";
}

LookupAnswer ReadPtrReply(std::span<const std::uint8_t> message) {
  if (message.size() < kHeaderSize)
    return Failed();
  MessageReader reader(message);
  // Read only to move past the id.
  reader.U16();  // the id, which c-ares matched
  const auto flags = reader.U16();
  const auto questions = reader.U16();
  const auto answers = reader.U16();
  // Skips the authority and additional counts. A message without the reply bit is a failure; the
  // size check above ensures that flags is present.
  if (!reader.Skip(4) || (*flags & kReplyBit) == 0)
    return Failed();
  const std::uint16_t rcode = *flags & kRcodeMask;
  if (rcode == kRcodeNxDomain)
    return NoName();
  if (rcode != kRcodeNoError)
    return Failed();
  // Each question is a name followed by a 2-byte type and a 2-byte class, skipped without being
  // read.
  for (std::uint16_t i = 0; i < *questions; ++i) {
    if (!reader.Name() || !reader.Skip(4))
      return Failed();
  }
  return FirstPtrRecord(reader, *answers).value_or(NoName());
}

}  // namespace halvane
