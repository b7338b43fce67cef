#pragma once
#include <map>
#include <string>

#include "platform/windows/tool_help.h"
#include "snapshot/table_sources.h"

namespace halvane {

// Who a process is on Windows: its image name from a Tool Help snapshot, its program file
// through a limited query (ProcessPathByPid), that file's description and company from its version
// resource.
class WindowsProcessIdentity : public IProcessIdentity {
 public:
  WindowsProcessIdentity() = default;
  // Another module name makes the lookups of a missing facility observable.
  explicit WindowsProcessIdentity(const wchar_t* kernelModule) : toolHelp_(kernelModule) {}

  std::unique_ptr<IProcessSnapshot> CreateProcessSnapshot() override;
  std::string GetProcessPathByPid(std::uint32_t pid) override;
  std::string GetFileVersionStrings(const std::string& path, std::string& company) override;
  bool EnableDebugPrivilege() override;
  // Windows names a socket's owner by process only: no account number reaches this.
  std::string AccountName(std::uint32_t /*uid*/) override { return std::string(); }
  std::uint64_t ProcessStartTime(std::uint32_t pid) override;
  ProcessDetails GetProcessDetails(std::uint32_t pid) override;

 private:
  ToolHelpFunctions toolHelp_;
  // Read once per process snapshot, at the first details asked for after it.
  bool detailsRead_ = false;
  std::map<std::uint32_t, std::uint32_t> parents_;
  std::map<std::uint32_t, std::string> services_;
};

}  // namespace halvane
