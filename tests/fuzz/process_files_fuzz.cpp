// libFuzzer target: the files of /proc/PID that name a process's owner and service — cgroup,
// cmdline, status — and the boot time in /proc/stat. Every text that comes out is one line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "platform/linux/cgroup_service.h"
#include "platform/linux/command_line.h"
#include "platform/linux/process_details.h"

using halvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string service = halvane::ServiceOfCgroup(text);
  Require(service.find_first_of("\n\r") == std::string::npos, "a service is one line");
  Require(service.size() <= size + 16, "a service comes from the file");

  const std::string command = halvane::CommandLineText(text, 256);
  Require(command.find('\0') == std::string::npos, "arguments are joined without their NULs");
  Require(command.size() <= 256 + std::string("…").size(), "a command line is cut at its limit");

  (void)halvane::ParseProcStatus(text);
  if (const auto boot = halvane::BootTimeFromStat(text))
    Require(*boot >= 0, "a boot time is not negative");
  return 0;
}
