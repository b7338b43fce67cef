#pragma once
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "fakes/call_log.h"
#include "snapshot/raw_rows.h"
#include "snapshot/table_sources.h"

namespace halvane::fakes {

// "a.b.c.d" as the four bytes of a raw row; malformed parts become 0.
inline Ipv4Bytes Addr(const std::string& dotted) {
  Ipv4Bytes bytes{};
  std::size_t part = 0;
  unsigned value = 0;
  for (char c : dotted + ".") {
    if (c == '.') {
      if (part < bytes.size())
        bytes[part++] = static_cast<std::uint8_t>(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
  }
  return bytes;
}

inline RawTcpRow Tcp(std::int32_t state, const std::string& localIp, std::uint16_t localPort,
                     const std::string& remoteIp, std::uint16_t remotePort, std::uint32_t pid) {
  RawTcpRow row;
  row.state = state;
  row.localAddr = Addr(localIp);
  row.localPort = localPort;
  row.remoteAddr = Addr(remoteIp);
  row.remotePort = remotePort;
  row.pid = pid;
  return row;
}

inline RawUdpRow Udp(const std::string& localIp, std::uint16_t localPort, std::uint32_t pid) {
  RawUdpRow row;
  row.localAddr = Addr(localIp);
  row.localPort = localPort;
  row.pid = pid;
  return row;
}

// A row whose process could not be seen, of the account `uid`.
inline RawTcpRow UnreadableTcp(std::int32_t state, const std::string& localIp,
                               std::uint16_t localPort, const std::string& remoteIp,
                               std::uint16_t remotePort, std::uint32_t uid) {
  RawTcpRow row = Tcp(state, localIp, localPort, remoteIp, remotePort, 0);
  row.ownerUnreadable = true;
  row.ownerUid = uid;
  return row;
}

inline RawUdpRow UnreadableUdp(const std::string& localIp, std::uint16_t localPort,
                               std::uint32_t uid) {
  RawUdpRow row = Udp(localIp, localPort, 0);
  row.ownerUnreadable = true;
  row.ownerUid = uid;
  return row;
}

// A row of a socket the kernel holds without a process: time-wait, request or orphaned.
inline RawTcpRow KernelTcp(std::int32_t state, const std::string& localIp, std::uint16_t localPort,
                           const std::string& remoteIp, std::uint16_t remotePort) {
  RawTcpRow row = Tcp(state, localIp, localPort, remoteIp, remotePort, 0);
  row.holder = SocketHolder::kKernel;
  return row;
}

// An established connection waiting in the accept queue of the listener that `listenerPid`
// runs (0: unknown).
inline RawTcpRow QueuedTcp(const std::string& localIp, std::uint16_t localPort,
                           const std::string& remoteIp, std::uint16_t remotePort,
                           std::uint32_t listenerPid) {
  RawTcpRow row = Tcp(5, localIp, localPort, remoteIp, remotePort, 0);
  row.holder = SocketHolder::kAcceptQueue;
  row.listenerPid = listenerPid;
  return row;
}

// "2001:db8::5" as the 16 bytes of a raw row: hexadecimal groups, one "::" at most; no
// dotted tail. Malformed groups become 0.
inline Ipv6Bytes Addr6(const std::string& text) {
  const auto groupsOf = [](const std::string& part) {
    std::vector<unsigned> groups;
    std::size_t at = 0;
    while (at < part.size()) {
      const std::size_t colon = std::min(part.find(':', at), part.size());
      unsigned value = 0;
      for (std::size_t i = at; i < colon; ++i) {
        const char c = part[i];
        const unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                               : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                                                      : 0;
        value = value * 16 + digit;
      }
      groups.push_back(value & 0xffff);
      at = colon + 1;
    }
    return groups;
  };
  const std::size_t gap = text.find("::");
  std::vector<unsigned> head = groupsOf(text.substr(0, gap));
  if (gap != std::string::npos) {
    const std::vector<unsigned> tail = groupsOf(text.substr(gap + 2));
    if (head.size() + tail.size() < 8)
      head.resize(8 - tail.size(), 0);
    head.insert(head.end(), tail.begin(), tail.end());
  }
  Ipv6Bytes bytes{};
  for (std::size_t i = 0; i < 8 && i < head.size(); ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(head[i] >> 8);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(head[i] & 0xff);
  }
  return bytes;
}

inline Ipv6End End6(const std::string& addr, std::uint16_t port, std::uint32_t scope = 0) {
  return Ipv6End{Addr6(addr), scope, port};
}

inline RawTcp6Row Tcp6(std::int32_t state, const std::string& localIp, std::uint16_t localPort,
                       const std::string& remoteIp, std::uint16_t remotePort, std::uint32_t pid) {
  RawTcp6Row row;
  row.state = state;
  row.local = End6(localIp, localPort);
  row.remote = End6(remoteIp, remotePort);
  row.pid = pid;
  return row;
}

inline RawUdp6Row Udp6(const std::string& localIp, std::uint16_t localPort, std::uint32_t pid) {
  RawUdp6Row row;
  row.local = End6(localIp, localPort);
  row.pid = pid;
  return row;
}

// Hands out whatever rows the test put in; logs both tables of each read when given a log.
class FakeConnectionTables : public IConnectionTables {
 public:
  explicit FakeConnectionTables(CallLog* log = nullptr) : log_(log) {}

  RawTables ReadTables() override {
    if (log_) {
      log_->push_back("tcp table");
      log_->push_back("udp table");
    }
    return RawTables{tcp, udp, tcp6, udp6, interfaceNames, readTime};
  }
  std::string ServicesDatabase() override { return services; }
  void CountTraffic(bool on) override { countTraffic = on; }

  std::vector<RawTcpRow> tcp;
  std::vector<RawUdpRow> udp;
  std::vector<RawTcp6Row> tcp6;
  std::vector<RawUdp6Row> udp6;
  std::unordered_map<std::uint32_t, std::string> interfaceNames;
  std::string services;                              // the services database's text
  std::optional<std::chrono::nanoseconds> readTime;  // the time each read reports
  bool countTraffic = true;                          // as the snapshot last set it

 private:
  CallLog* log_;
};

}  // namespace halvane::fakes
