#include "platform/linux/linux_identity.h"

#include "platform/linux/account_name.h"
#include "platform/linux/capabilities.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/privileged_access.h"
#include "platform/linux/process_details.h"
#include "platform/linux/process_snapshot.h"
#include "platform/linux/process_start_time.h"
#include "platform/linux/program_path.h"
#include "platform/linux/root_files.h"

namespace halvane {
namespace {

// /proc/stat holds a line per processor; "btime" comes within the first few KiB even with
// hundreds of them.
constexpr std::size_t kStatFileLimit = 1 << 20;

// A process snapshot whose names are looked up in what the helper reported first. The lookups
// come after the tables were read, so they see the facts of that read.
class FactsFirstSnapshot final : public IProcessSnapshot {
 public:
  FactsFirstSnapshot(std::unique_ptr<IProcessSnapshot> own,
                     std::shared_ptr<PrivilegedAccess> privileged)
      : own_(std::move(own)), privileged_(std::move(privileged)) {}

  std::string GetProcessNameByPid(std::uint32_t pid) const override {
    if (std::optional<helper::ProcessFacts> facts = privileged_->FactsOf(pid);
        facts && !facts->imageName.empty())
      return std::move(facts->imageName);
    return own_ ? own_->GetProcessNameByPid(pid) : std::string();
  }

 private:
  std::unique_ptr<IProcessSnapshot> own_;
  std::shared_ptr<PrivilegedAccess> privileged_;
};

}  // namespace

LinuxProcessIdentity::LinuxProcessIdentity(std::filesystem::path root)
    : root_(std::move(root)), files_(root_) {}

std::unique_ptr<IProcessSnapshot> LinuxProcessIdentity::CreateProcessSnapshot() {
  // A refresh takes one snapshot: that is when packages installed or removed since the last
  // refresh are noticed.
  files_.Revalidate();
  bootTime_ = BootTimeFromStat(ReadFileBytes(UnderRoot(root_, "/proc/stat"), kStatFileLimit));
  std::unique_ptr<IProcessSnapshot> own = LinuxProcessSnapshot::Take(root_);
  if (!privileged_)
    return own;
  return std::make_unique<FactsFirstSnapshot>(std::move(own), privileged_);
}

void LinuxProcessIdentity::ReadAhead() {
  files_.ReadAhead();
}

std::string LinuxProcessIdentity::GetProcessPathByPid(std::uint32_t pid) {
  if (privileged_) {
    if (std::optional<helper::ProcessFacts> facts = privileged_->FactsOf(pid);
        facts && !facts->programPath.empty())
      return std::move(facts->programPath);
  }
  return ReadProgramPath(root_, pid);
}

void LinuxProcessIdentity::PreferFactsOf(std::shared_ptr<PrivilegedAccess> privileged) {
  privileged_ = std::move(privileged);
}

std::string LinuxProcessIdentity::GetFileVersionStrings(const std::string& path,
                                                        std::string& company) {
  FileVersionStrings strings = files_.Lookup(path);
  company = std::move(strings.company);
  return std::move(strings.description);
}

bool LinuxProcessIdentity::EnableDebugPrivilege() {
  return RaiseDebugCapabilities();
}

std::uint64_t LinuxProcessIdentity::ProcessStartTime(std::uint32_t pid) {
  if (privileged_) {
    if (std::optional<helper::ProcessFacts> facts = privileged_->FactsOf(pid);
        facts && facts->startTime != 0)
      return facts->startTime;
  }
  return ReadProcessStartTime(root_, pid).value_or(0);
}

ProcessDetails LinuxProcessIdentity::GetProcessDetails(std::uint32_t pid) {
  return ReadProcessDetails(root_, pid, bootTime_);
}

std::string LinuxProcessIdentity::AccountName(std::uint32_t uid) {
  return AccountNameOfUid(uid);
}

std::unique_ptr<IProcessIdentity> MakeLinuxProcessIdentity(
    std::shared_ptr<PrivilegedAccess> privileged) {
  auto identity = std::make_unique<LinuxProcessIdentity>();
  identity->PreferFactsOf(std::move(privileged));
  return identity;
}

}  // namespace halvane
