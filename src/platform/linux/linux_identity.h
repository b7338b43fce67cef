#pragma once
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/linux/file_identity.h"
#include "snapshot/table_sources.h"

namespace halvane {

class PrivilegedAccess;

// Who a process is on Linux, read from the system under a root directory ("/" for the
// running system): image names and program paths from proc/, description and company from
// the desktop entries and the dpkg package database, which are read again after they changed
// when the next process snapshot is taken. The privilege step acts on this process itself,
// whatever the root.
class LinuxProcessIdentity final : public IProcessIdentity {
 public:
  explicit LinuxProcessIdentity(std::filesystem::path root = "/");
  // Names and programs that the helper of `privileged` reported with the owners of the last
  // read of the tables come first; the rest is read as this process may.
  void PreferFactsOf(std::shared_ptr<PrivilegedAccess> privileged);

  std::unique_ptr<IProcessSnapshot> CreateProcessSnapshot() override;
  void ReadAhead() override;
  std::string GetProcessPathByPid(std::uint32_t pid) override;
  std::string GetFileVersionStrings(const std::string& path, std::string& company) override;
  bool EnableDebugPrivilege() override;
  // Through the running system's name services, whatever the root.
  std::string AccountName(std::uint32_t uid) override;
  std::uint64_t ProcessStartTime(std::uint32_t pid) override;
  ProcessDetails GetProcessDetails(std::uint32_t pid) override;

 private:
  std::filesystem::path root_;
  FileIdentity files_;
  std::optional<std::int64_t> bootTime_;  // read with each process snapshot
  std::shared_ptr<PrivilegedAccess> privileged_;
};

}  // namespace halvane
