#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "snapshot/raw_rows.h"

namespace halvane {

// Both tables of one read.
struct RawTables {
  std::vector<RawTcpRow> tcp;
  std::vector<RawUdpRow> udp;
};

// The operating system's IPv4 connection tables with owning process IDs, both read in one call.
// A table that cannot be read is returned empty.
class IConnectionTables {
 public:
  virtual ~IConnectionTables() = default;
  virtual RawTables ReadTables() = 0;
};

// One process snapshot: image names by PID as they were when it was taken.
class IProcessSnapshot {
 public:
  virtual ~IProcessSnapshot() = default;
  // Empty when the snapshot does not list the PID.
  virtual std::string GetProcessNameByPid(std::uint32_t pid) const = 0;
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
  virtual std::string AccountName(std::uint32_t /*uid*/) { return std::string(); }
  // When the process started, in the platform's own units (Linux: clock ticks after boot;
  // Windows: the creation time as a FILETIME count). With the PID it names one process for the
  // life of the system. 0 when unknown.
  virtual std::uint64_t ProcessStartTime(std::uint32_t /*pid*/) { return 0; }
};

}  // namespace halvane
