#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace halvane {

// The full path of the process's program file as the system names it (Win32 form), or empty
// when it cannot be asked. The handle needs PROCESS_QUERY_LIMITED_INFORMATION.
std::string ProcessImagePath(HANDLE process);

// The same for a PID, opened with the limited query right alone, which the system grants even
// for protected processes (an anti-malware engine, a protected local security authority); empty
// when the process cannot be opened.
std::string ProcessPathByPid(std::uint32_t pid);

}  // namespace halvane
