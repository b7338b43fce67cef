#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace halvane {

// "/usr/bin/x (deleted)", as the kernel shows a program file that was removed or replaced
// while it runs, gives "/usr/bin/x".
std::string_view WithoutDeletedSuffix(std::string_view exe_target);

// The program file of a process and whether it was deleted (or replaced) while it runs.
struct ProgramFile {
  std::string path;  // empty when it cannot be read
  bool deleted = false;
};

// The program file of a process: the target of <root>/proc/<pid>/exe. Whether it was deleted
// comes from the file the link leads to (no name left for it), so a program whose real name
// ends in " (deleted)" keeps its name; only a deleted one loses the suffix the kernel added.
// Where the link leads nowhere (a recorded root), the suffix tells. Empty when it cannot be
// read: PID 0, kernel threads, a process that has ended, or another account's process without
// the access to look into it.
ProgramFile ReadProgramFile(const std::filesystem::path& root, std::uint32_t pid);
std::string ReadProgramPath(const std::filesystem::path& root, std::uint32_t pid);

}  // namespace halvane
