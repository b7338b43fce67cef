/*
 * Reads the exe link of a process under a root and returns its program path, together with whether
 * that program file was deleted while running.
 */
#include "platform/linux/program_path.h"

#include <sys/stat.h>

#include "platform/linux/root_files.h"

namespace halvane {

namespace {
constexpr std::string_view kDeletedSuffix = " (deleted)";
}  // namespace

std::string_view WithoutDeletedSuffix(std::string_view exe_target) {
  if (exe_target.ends_with(kDeletedSuffix)) {
    exe_target.remove_suffix(kDeletedSuffix.size());
  }
  return exe_target;
}

ProgramFile ReadProgramFile(const std::filesystem::path& root, std::uint32_t pid) {
  if (pid == 0) {
    return {};
  }
  const std::filesystem::path link = UnderRoot(root, "/proc/" + std::to_string(pid) + "/exe");
  const std::string target = ReadLinkTarget(link);
  if (target.empty()) {
    return {};
  }
  struct stat file {};
  // stat follows the link to the running file itself, and a link count of zero means no name is
  // left for it. When stat fails, as under a recorded root whose link leads nowhere, the kernel's
  // suffix decides.
  const bool deleted =
      ::stat(link.c_str(), &file) == 0 ? file.st_nlink == 0 : target.ends_with(kDeletedSuffix);
  return {deleted ? std::string(WithoutDeletedSuffix(target)) : target, deleted};
}

std::string ReadProgramPath(const std::filesystem::path& root, std::uint32_t pid) {
  return ReadProgramFile(root, pid).path;
}

}  // namespace halvane
