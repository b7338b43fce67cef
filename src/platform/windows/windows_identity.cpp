/*
 * Answers the program's questions about processes on Windows by passing each one to the Windows
 * helper functions. It also keeps the parent-PID and service maps for each snapshot.
 * CreateProcessSnapshot marks those maps stale, the first GetProcessDetails after it reads both
 * for the whole system, and later calls reuse them until the next snapshot.
 */
#include "platform/windows/windows_identity.h"

#include "platform/windows/process_details.h"
#include "platform/windows/process_path.h"
#include "platform/windows/process_snapshot.h"
#include "platform/windows/process_terminate.h"
#include "platform/windows/token_privilege.h"
#include "platform/windows/version_strings.h"

namespace halvane {

std::unique_ptr<IProcessSnapshot> WindowsProcessIdentity::CreateProcessSnapshot() {
  // Details asked for after this snapshot must not use parents or services read for an earlier
  // one.
  detailsRead_ = false;
  return ToolHelpProcessSnapshot::Take(toolHelp_);
}

std::string WindowsProcessIdentity::GetProcessPathByPid(std::uint32_t pid) {
  return ProcessPathByPid(pid);
}

std::string WindowsProcessIdentity::GetFileVersionStrings(const std::string& path,
                                                          std::string& company) {
  return FileVersionStrings(path, company);
}

bool WindowsProcessIdentity::EnableDebugPrivilege() {
  return halvane::EnableDebugPrivilege();
}

std::uint64_t WindowsProcessIdentity::ProcessStartTime(std::uint32_t pid) {
  return ProcessCreationTimeByPid(pid);
}

ProcessDetails WindowsProcessIdentity::GetProcessDetails(std::uint32_t pid) {
  if (!detailsRead_) {
    // Both maps cover every process at once, so reading them once per snapshot saves a system-wide
    // walk for each PID.
    parents_ = ParentsOfProcesses(toolHelp_);
    services_ = ServicesOfProcesses();
    detailsRead_ = true;
  }
  ProcessDetails details;
  // The account and command line are read fresh for each PID and are not cached.
  details.account = ProcessAccountByPid(pid);
  details.commandLine = ProcessCommandLineByPid(pid);
  // A PID missing from the parent map leaves parentKnown false, so a parentPid left at its default
  // is not taken as a parent.
  if (const auto parent = parents_.find(pid); parent != parents_.end()) {
    details.parentPid = parent->second;
    details.parentKnown = true;
  }
  if (const auto hosted = services_.find(pid); hosted != services_.end())
    details.service = hosted->second;
  details.started = LocalTimeOfFileTime(ProcessCreationTimeByPid(pid));
  return details;
}

}  // namespace halvane
