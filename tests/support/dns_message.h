#pragma once
// DNS messages for tests: the replies of a name server to a PTR question, built byte by byte.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace halvane::test_support {

using DnsBytes = std::vector<std::uint8_t>;

inline void PutU16(DnsBytes& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value >> 8));
  out.push_back(static_cast<std::uint8_t>(value & 0xff));
}

inline void PutU32(DnsBytes& out, std::uint32_t value) {
  PutU16(out, static_cast<std::uint16_t>(value >> 16));
  PutU16(out, static_cast<std::uint16_t>(value & 0xffff));
}

// A name as labels, "a.b" as 1 'a' 1 'b' 0.
inline void PutName(DnsBytes& out, std::string_view name) {
  while (!name.empty()) {
    const std::size_t dot = name.find('.');
    const std::string_view label = name.substr(0, dot);
    out.push_back(static_cast<std::uint8_t>(label.size()));
    out.insert(out.end(), label.begin(), label.end());
    name = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
  }
  out.push_back(0);
}

inline constexpr std::uint16_t kDnsTypePtr = 12;
inline constexpr std::uint16_t kDnsTypeCname = 5;
inline constexpr std::uint16_t kDnsClassIn = 1;
inline constexpr std::uint16_t kRcodeNxDomain = 3;
inline constexpr std::uint16_t kRcodeServFail = 2;
// The question starts right after the header: a pointer to it.
inline constexpr std::uint16_t kPointerToQuestion = 0xc00c;

struct DnsRecord {
  std::uint16_t type = kDnsTypePtr;
  std::uint32_t ttl = 300;
  std::string target;  // the PTR's or CNAME's name
};

// A reply to the question (id, name, type PTR): the records' owner is the question's name.
inline DnsBytes DnsReply(std::uint16_t id, std::string_view question, std::uint16_t rcode,
                         const std::vector<DnsRecord>& records) {
  DnsBytes out;
  PutU16(out, id);
  PutU16(out, static_cast<std::uint16_t>(0x8180 | rcode));  // reply, recursion, the code
  PutU16(out, 1);
  PutU16(out, static_cast<std::uint16_t>(records.size()));
  PutU16(out, 0);
  PutU16(out, 0);
  PutName(out, question);
  PutU16(out, kDnsTypePtr);
  PutU16(out, kDnsClassIn);
  for (const DnsRecord& record : records) {
    PutU16(out, kPointerToQuestion);
    PutU16(out, record.type);
    PutU16(out, kDnsClassIn);
    PutU32(out, record.ttl);
    DnsBytes data;
    PutName(data, record.target);
    PutU16(out, static_cast<std::uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// The question's name and id of a query, read without checks beyond the bounds: a test's own.
struct DnsQuestion {
  std::uint16_t id = 0;
  std::string name;
};

inline bool ReadDnsQuestion(const DnsBytes& query, DnsQuestion& question) {
  if (query.size() < 12)
    return false;
  question.id = static_cast<std::uint16_t>(query[0] << 8 | query[1]);
  question.name.clear();
  std::size_t at = 12;
  while (at < query.size() && query[at] != 0) {
    const std::size_t length = query[at];
    if (at + 1 + length > query.size())
      return false;
    if (!question.name.empty())
      question.name += '.';
    question.name.append(reinterpret_cast<const char*>(query.data() + at + 1), length);
    at += 1 + length;
  }
  return at < query.size();
}

}  // namespace halvane::test_support
