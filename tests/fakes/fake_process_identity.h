#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "fakes/call_log.h"
#include "snapshot/table_sources.h"

namespace halvane::fakes {

// A process snapshot frozen with the names the identity held when it was taken.
class FakeProcessSnapshot : public IProcessSnapshot {
 public:
  FakeProcessSnapshot(std::map<std::uint32_t, std::string> names, CallLog& log)
      : names_(std::move(names)), log_(log) {}
  ~FakeProcessSnapshot() override { log_.push_back("close snapshot"); }

  std::string GetProcessNameByPid(std::uint32_t pid) const override {
    log_.push_back("name " + std::to_string(pid));
    const auto it = names_.find(pid);
    return it == names_.end() ? std::string() : it->second;
  }

 private:
  std::map<std::uint32_t, std::string> names_;
  CallLog& log_;
};

struct VersionStrings {
  std::string description;
  std::string company;
};

// Processes by PID and version strings by path; every call is appended to `log`.
class FakeProcessIdentity : public IProcessIdentity {
 public:
  // A process with an image name and, when `path` is not empty, a readable program file.
  void AddProcess(std::uint32_t pid, const std::string& name, const std::string& path = "",
                  const std::string& description = "", const std::string& company = "") {
    names[pid] = name;
    if (!path.empty()) {
      paths[pid] = path;
      versions[path] = {description, company};
    }
  }

  std::unique_ptr<IProcessSnapshot> CreateProcessSnapshot() override {
    log.push_back("snapshot");
    if (!snapshotAvailable)
      return nullptr;
    return std::make_unique<FakeProcessSnapshot>(names, log);
  }

  std::string GetProcessPathByPid(std::uint32_t pid) override {
    log.push_back("path " + std::to_string(pid));
    const auto it = paths.find(pid);
    return it == paths.end() ? std::string() : it->second;
  }

  // Leaves `company` alone for an unknown file, so a caller that reuses it shows the fault.
  std::string GetFileVersionStrings(const std::string& path, std::string& company) override {
    log.push_back("version " + path);
    if (!company.empty())
      log.push_back("company not emptied");
    const auto it = versions.find(path);
    if (it == versions.end())
      return std::string();
    company = it->second.company;
    return it->second.description;
  }

  bool EnableDebugPrivilege() override {
    log.push_back("debug privilege");
    return true;
  }

  std::string AccountName(std::uint32_t uid) override {
    log.push_back("account " + std::to_string(uid));
    const auto it = accounts.find(uid);
    return it == accounts.end() ? std::string() : it->second;
  }

  // Not logged: it follows the path lookup of each process.
  std::uint64_t ProcessStartTime(std::uint32_t pid) override {
    const auto it = startTimes.find(pid);
    return it == startTimes.end() ? 0 : it->second;
  }

  // Not logged either: looked up once per process, beside the start time.
  ProcessDetails GetProcessDetails(std::uint32_t pid) override {
    const auto it = details.find(pid);
    return it == details.end() ? ProcessDetails{} : it->second;
  }

  // Counted, not logged: it comes with every read of the tables.
  void ReadAhead() override { ++readAheads; }

  std::map<std::uint32_t, std::string> names;  // what a snapshot taken now lists
  std::map<std::uint32_t, std::string> paths;
  std::map<std::string, VersionStrings> versions;
  std::map<std::uint32_t, std::string> accounts;  // account names by user ID
  std::map<std::uint32_t, std::uint64_t> startTimes;
  std::map<std::uint32_t, ProcessDetails> details;
  bool snapshotAvailable = true;
  int readAheads = 0;
  CallLog log;
};

}  // namespace halvane::fakes
