#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "platform/windows/tool_help.h"
#include "snapshot/table_sources.h"

namespace halvane {

// The account of the process's token as "DOMAIN\user"; empty when it cannot be read.
std::string ProcessAccountByPid(std::uint32_t pid);

// The process's command line where the system gives it (Windows 8.1 and later); else empty.
std::string ProcessCommandLineByPid(std::uint32_t pid);

// A FILETIME count as local time; none for 0, what cannot be converted and years past 9999.
std::optional<LocalTime> LocalTimeOfFileTime(std::uint64_t fileTime);

// The parent of every process a Tool Help snapshot lists, by PID.
std::map<std::uint32_t, std::uint32_t> ParentsOfProcesses(ToolHelpFunctions& toolHelp);

// The names of the services each process hosts, by PID, joined with ", " in the order the
// service manager lists them.
std::map<std::uint32_t, std::string> ServicesOfProcesses();

}  // namespace halvane
