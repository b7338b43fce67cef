/*
 * Collects the details of one process from the files under a root's /proc. The status file gives
 * the real uid and the parent PID, cmdline gives the command line, the exe link tells whether the
 * program was deleted, cgroup gives the service, and stat gives the start in clock ticks after
 * boot. ReadProcessDetails reads each file with a size limit and hands the bytes to its parser;
 * any field it cannot read keeps its default. The start becomes local time by adding whole seconds
 * to the boot time that the caller read from /proc/stat and passed in.
 */
#include "platform/linux/process_details.h"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "platform/linux/account_name.h"
#include "platform/linux/cgroup_service.h"
#include "platform/linux/command_line.h"
#include "platform/linux/process_start_time.h"
#include "platform/linux/program_path.h"
#include "platform/linux/root_files.h"
#include "snapshot/whole_number.h"

namespace halvane {
namespace {

// A status or cgroup file is small; more is not read.
constexpr std::size_t kSmallFileLimit = 64 * 1024;

// Takes the first token after leading blanks, ending at a space or tab: "\t1000\t1000\t1000\t1000"
// gives 1000. Text that is all blank gives none.
std::optional<std::uint32_t> FirstNumber(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos)
    return std::nullopt;
  text.remove_prefix(begin);
  // When no blank follows, find_first_of returns npos, so substr keeps the whole rest.
  return WholeNumber<std::uint32_t>(text.substr(0, text.find_first_of(" \t")));
}

std::string ProcFile(std::uint32_t pid, const char* name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

}  // namespace

StatusFields ParseProcStatus(std::string_view statusText) {
  StatusFields fields;
  std::size_t at = 0;
  while (at < statusText.size()) {
    // A last line without a newline ends at the end of the text: find returns npos, and min clamps
    // it to the size.
    const std::size_t end = std::min(statusText.find('\n', at), statusText.size());
    const std::string_view line = statusText.substr(at, end - at);
    at = end + 1;
    // Only the first "Uid:" line and the first "PPid:" line count. The substr calls drop the
    // label, so FirstNumber sees only what follows it.
    if (line.starts_with("Uid:") && !fields.realUid)
      fields.realUid = FirstNumber(line.substr(4));
    else if (line.starts_with("PPid:") && !fields.parentPid)
      fields.parentPid = FirstNumber(line.substr(5));
  }
  return fields;
}

std::optional<std::int64_t> BootTimeFromStat(std::string_view statText) {
  std::size_t at = 0;
  while (at < statText.size()) {
    const std::size_t end = std::min(statText.find('\n', at), statText.size());
    const std::string_view line = statText.substr(at, end - at);
    at = end + 1;
    if (!line.starts_with("btime "))
      continue;
    // The digits after "btime ". A negative value is refused in the same way as text that cannot
    // be parsed.
    const std::optional<std::int64_t> value = WholeNumber<std::int64_t>(line.substr(6));
    if (!value || *value < 0)
      return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::optional<LocalTime> LocalTimeOf(std::int64_t secondsSinceEpoch) {
  const auto moment = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  // localtime_r fails for moments it cannot represent. Years outside 0-9999 are also refused, so
  // the year always fits the uint16_t field.
  if (localtime_r(&moment, &local) == nullptr || local.tm_year + 1900 < 0 ||
      local.tm_year + 1900 > 9999)
    return std::nullopt;
  return LocalTime{
      static_cast<std::uint16_t>(local.tm_year + 1900), static_cast<std::uint8_t>(local.tm_mon + 1),
      static_cast<std::uint8_t>(local.tm_mday),         static_cast<std::uint8_t>(local.tm_hour),
      static_cast<std::uint8_t>(local.tm_min),          static_cast<std::uint8_t>(local.tm_sec)};
}

ProcessDetails ReadProcessDetails(const std::filesystem::path& root, std::uint32_t pid,
                                  std::optional<std::int64_t> bootTime) {
  ProcessDetails details;
  const StatusFields status =
      ParseProcStatus(ReadFileBytes(UnderRoot(root, ProcFile(pid, "status")), kSmallFileLimit));
  if (status.realUid) {
    details.account = AccountNameOfUid(*status.realUid);
    if (details.account.empty())
      details.account = std::to_string(*status.realUid);
  }
  if (status.parentPid) {
    details.parentPid = *status.parentPid;
    details.parentKnown = true;
  }
  details.commandLine = CommandLineText(
      ReadFileBytes(UnderRoot(root, ProcFile(pid, "cmdline")), kCommandLineLimit + 1));
  details.programDeleted = ReadProgramFile(root, pid).deleted;
  details.service =
      ServiceOfCgroup(ReadFileBytes(UnderRoot(root, ProcFile(pid, "cgroup")), kSmallFileLimit));
  const std::optional<std::uint64_t> ticks = ReadProcessStartTime(root, pid);
  // A failed sysconf (-1) or a zero result leaves the start time unset, so the code never divides
  // by zero.
  const long ticksPerSecond = ::sysconf(_SC_CLK_TCK);
  if (bootTime && ticks && ticksPerSecond > 0)
    details.started = LocalTimeOf(
        *bootTime + static_cast<std::int64_t>(*ticks / static_cast<std::uint64_t>(ticksPerSecond)));
  return details;
}

}  // namespace halvane
