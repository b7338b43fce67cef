#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "snapshot/field_values.h"
#include "snapshot/raw_rows.h"

namespace halvane {

// The tables of one read: IPv4 first, as rows of their own, then the IPv6 endpoints.
struct RawTables {
  std::vector<RawTcpRow> tcp;
  std::vector<RawUdpRow> udp;
  std::vector<RawTcp6Row> tcp6;
  std::vector<RawUdp6Row> udp6;
  // The names of the interfaces that the IPv6 rows' scopes name, where the system has them.
  std::unordered_map<std::uint32_t, std::string> interfaceNames;
  // When the TCP table was read, on a clock that only runs forward (any start); none when the
  // source gives no time. Traffic rates are counted between two such times.
  std::optional<std::chrono::nanoseconds> readTime;
};

// The operating system's connection tables with owning process IDs, all read in one call. A
// table that cannot be read throws (kTablesUnreadableText): it is never returned as empty.
class IConnectionTables {
 public:
  virtual ~IConnectionTables() = default;
  virtual RawTables ReadTables() = 0;
  // The same read, starting `beside` once while it is under way: as soon as one of its parts
  // leaves a core free, and at the latest before it returns. It is the caller's work that needs
  // a core of its own for a while and nothing of the read (it may run on another thread). A
  // source read in one step starts it first.
  virtual RawTables ReadTablesBeside(const std::function<void()>& beside) {
    beside();
    return ReadTables();
  }
  // The text of the system's services database (the "services" file: "name port/protocol"
  // lines); empty when there is none.
  virtual std::string ServicesDatabase() = 0;
  // Whether the next reads count the bytes of each TCP connection (RawTcpRow::bytes), where
  // the platform can; on at first. Sources that never count ignore it.
  virtual void CountTraffic(bool /*on*/) {}
};

// One process snapshot: image names by PID as they were when it was taken.
class IProcessSnapshot {
 public:
  virtual ~IProcessSnapshot() = default;
  // Empty when the snapshot does not list the PID.
  virtual std::string GetProcessNameByPid(std::uint32_t pid) const = 0;
};

// Who runs a process and how, beyond its image: each text empty when unknown.
struct ProcessDetails {
  std::string account;      // the account's name, or its number where it has no name
  std::string commandLine;  // the arguments as one line
  std::uint32_t parentPid = 0;
  bool parentKnown = false;
  std::string service;  // the service, container or app that runs it
  std::optional<LocalTime> started;
  bool programDeleted = false;  // its program file was deleted or replaced while it runs
};

// Who a process is. Every lookup that finds nothing gives an empty string; nothing throws.
class IProcessIdentity {
 public:
  virtual ~IProcessIdentity() = default;
  // Null when no snapshot can be taken: every name is then empty.
  virtual std::unique_ptr<IProcessSnapshot> CreateProcessSnapshot() = 0;
  virtual std::string GetProcessPathByPid(std::uint32_t pid) = 0;
  // The file's description; `company` is set to its company (both empty when unknown).
  virtual std::string GetFileVersionStrings(const std::string& path, std::string& company) = 0;
  // Raises the access needed to examine and end other accounts' processes.
  virtual bool EnableDebugPrivilege() = 0;
  // The name of the account with this user ID; empty when unknown, and where accounts are not
  // known by number.
  virtual std::string AccountName(std::uint32_t uid) = 0;
  // When the process started, in the platform's own units (Linux: clock ticks after boot;
  // Windows: the creation time as a FILETIME count). With the PID it names one process for the
  // life of the system. 0 when unknown.
  virtual std::uint64_t ProcessStartTime(std::uint32_t pid) = 0;
  // The account, command line, parent and service of the process.
  virtual ProcessDetails GetProcessDetails(std::uint32_t pid) = 0;
  // Starts reading what the next descriptions need, where that takes a while (the index of the
  // installed packages), on a thread of its own; the lookups then take what it read. Safe to
  // call from another thread while this identity is not otherwise in use.
  virtual void ReadAhead() {}
};

}  // namespace halvane
