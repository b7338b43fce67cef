#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

namespace halvane {

// True when both texts name the same path in Windows' manner: equal but for letter case.
bool SamePathText(const std::string& left, const std::string& right);

// True when both paths name one file, compared by volume and file index or by the final path the
// system resolves each to, so that a short (8.3)
// name, a substituted drive or another letter case names the same program. When neither file
// can be opened (a program deleted since), the texts are compared as SamePathText does; when only
// one can, they differ. Empty paths name nothing.
bool SameProgramFile(const std::string& running, const std::string& expected);

// The creation time of the process as a FILETIME count, or 0 when it cannot be asked. The
// handle needs PROCESS_QUERY_LIMITED_INFORMATION.
std::uint64_t ProcessCreationTime(HANDLE process);

// The same for a PID; 0 when the process cannot be opened.
std::uint64_t ProcessCreationTimeByPid(std::uint32_t pid);

// Ends the process at once with exit code 0 (without waiting for it to go), but only while the
// PID still runs the file `expectedExePath` names (SameProgramFile) and is the process created at
// `creationTime`: a PID that another process took over (even one of the same program), or one that
// cannot be opened for ending and querying, gives false and ends nothing. True when the process was
// told to end.
bool EndProcessRunning(std::uint32_t pid, const std::string& expectedExePath,
                       std::uint64_t creationTime);

}  // namespace halvane
