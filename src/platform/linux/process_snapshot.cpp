/*
 * Takes a one-time map from PID to process image name by listing the numeric directories under a
 * root's /proc. Each name comes from the last part of the exe link's path. If that is empty, the
 * comm file is used, and after that the part in parentheses of stat, so a process whose exe link
 * cannot be read can still get a name. A process that ends during the scan, or that gives no name,
 * is left out of the map. Later lookups answer from the map and give empty text for any PID it
 * does not hold.
 */
#include "platform/linux/process_snapshot.h"

#include <dirent.h>

#include <optional>

#include "platform/linux/program_path.h"
#include "platform/linux/root_files.h"
#include "snapshot/whole_number.h"

namespace halvane {

namespace {

// The name of one process, or empty when it has gone.
std::string ImageNameOf(const std::filesystem::path& process_dir) {
  std::string name = ImageNameFromExeTarget(ReadLinkTarget(process_dir / "exe"));
  if (name.empty()) {
    name = CommandNameFromComm(ReadFileBytes(process_dir / "comm", 4096));
  }
  if (name.empty()) {
    name = CommandNameFromStat(ReadFileBytes(process_dir / "stat", 4096));
  }
  return name;
}

}  // namespace

std::string ImageNameFromExeTarget(std::string_view exe_target) {
  // The kernel's " (deleted)" suffix is dropped before taking the part after the last slash:
  // "/usr/bin/x (deleted)" gives "x". A target with no slash is kept whole.
  const std::string_view path = WithoutDeletedSuffix(exe_target);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string CommandNameFromStat(std::string_view stat_text) {
  const std::size_t open = stat_text.find('(');
  // The last ')' is used because the command may hold ')' itself: "12 (a) b) S" gives "a) b".
  // Missing or reversed parentheses give empty text.
  const std::size_t close = stat_text.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    return {};
  }
  return std::string(stat_text.substr(open + 1, close - open - 1));
}

std::string CommandNameFromComm(std::string_view comm_text) {
  // Only one trailing newline is removed.
  if (comm_text.ends_with('\n')) {
    comm_text.remove_suffix(1);
  }
  return std::string(comm_text);
}

bool ParsePidDirName(std::string_view name, std::uint32_t& pid) {
  // No more digits than the largest PID has: "04294967295" is none.
  const std::optional<std::uint32_t> value =
      name.size() <= 10 ? WholeNumber<std::uint32_t>(name) : std::nullopt;
  if (!value) {
    return false;
  }
  pid = *value;
  return true;
}

std::unique_ptr<LinuxProcessSnapshot> LinuxProcessSnapshot::Take(
    const std::filesystem::path& root) {
  const std::filesystem::path proc = UnderRoot(root, "/proc");
  // When /proc cannot be opened the result is no snapshot at all, not an empty one.
  DIR* dir = ::opendir(proc.c_str());
  if (dir == nullptr) {
    return nullptr;
  }
  auto snapshot = std::make_unique<LinuxProcessSnapshot>();
  while (const dirent* entry = ::readdir(dir)) {
    std::uint32_t pid = 0;
    // ParsePidDirName skips ".", ".." and every other name that is not numeric.
    if (!ParsePidDirName(entry->d_name, pid)) {
      continue;
    }
    std::string name = ImageNameOf(proc / entry->d_name);
    if (!name.empty()) {
      snapshot->names_.emplace(pid, std::move(name));
    }
  }
  ::closedir(dir);
  return snapshot;
}

std::string LinuxProcessSnapshot::GetProcessNameByPid(std::uint32_t pid) const {
  const auto found = names_.find(pid);
  // Returns a copy. A PID that is not in the map gives empty text.
  return found == names_.end() ? std::string() : found->second;
}

}  // namespace halvane
