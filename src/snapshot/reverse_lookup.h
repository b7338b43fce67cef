#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "snapshot/raw_rows.h"

namespace halvane {

// An address to find the host name of: IPv4 in the first four bytes, or all 16 of IPv6.
struct LookupAddress {
  bool ipv6 = false;
  Ipv6Bytes bytes{};

  friend bool operator==(const LookupAddress&, const LookupAddress&) = default;
};

// What one reverse lookup came to.
struct LookupAnswer {
  enum class Kind {
    Name,    // `name` is the address's host name, good for `ttlSeconds`
    NoName,  // the name server says the address has none (NXDOMAIN, or no PTR record)
    Failed,  // no answer: timeout, server failure, refused, no server
  };
  Kind kind = Kind::Failed;
  std::string name;  // as the answer spells it, not yet checked for what it may show
  std::uint32_t ttlSeconds = 0;

  static LookupAnswer Named(std::string name, std::uint32_t ttlSeconds) {
    LookupAnswer answer;
    answer.kind = Kind::Name;
    answer.name = std::move(name);
    answer.ttlSeconds = ttlSeconds;
    return answer;
  }
  static LookupAnswer NoName() {
    LookupAnswer answer;
    answer.kind = Kind::NoName;
    return answer;
  }
  static LookupAnswer Failed() { return {}; }
};

// The platform's reverse lookup of host names (Linux: c-ares PTR queries; Windows:
// GetNameInfoW on worker threads). Start is called on one thread; `done` runs once, on any
// thread, unless the lookup is destroyed first: no `done` runs after the destructor returned.
class IReverseLookup {
 public:
  using Done = std::function<void(LookupAnswer)>;
  virtual ~IReverseLookup() = default;
  virtual void Start(const LookupAddress& address, Done done) = 0;
};

}  // namespace halvane
