// libFuzzer target: a name server's reply to a PTR question. The reader may not read past the
// message; a name it finds is at most 255 bytes on the wire, so at most 253 in text, and a
// failure or no name carries no name.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "platform/linux/ptr_reply.h"

using halvane::LookupAnswer;
using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const LookupAnswer answer = halvane::ReadPtrReply(std::span<const std::uint8_t>(data, size));
  if (answer.kind == LookupAnswer::Kind::Name) {
    Require(answer.name.size() <= 253, "a name fits DNS's longest");
    Require(answer.ttlSeconds <= 0x7fffffffu, "a TTL never has its top bit");
  } else {
    Require(answer.name.empty() && answer.ttlSeconds == 0, "no name without an answer");
  }
  return 0;
}
