/*
 * Decides whether an account other than root could replace the helper's own file. It walks from
 * the file up to "/" with lstat, checking each entry's owner, type and group or other write bits.
 * WhyOwnLocationIsUnsafe resolves the running file through /proc/self/exe and hands it on; the
 * first problem comes back as text, and an empty string means none.
 */
#include "platform/linux/helper_location.h"

#include <sys/stat.h>

#include "platform/linux/root_files.h"

namespace halvane::helper {
namespace {

std::string WhyUnsafe(const std::filesystem::path& path, const struct stat& status) {
  if (status.st_uid != 0)
    return path.string() + " does not belong to root";
  if (S_ISLNK(status.st_mode))
    return path.string() + " is a symbolic link";
  const bool writable = (status.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  // Example: /tmp with mode 1777 passes because it is sticky, while a folder of mode 0777 fails.
  const bool sticky = S_ISDIR(status.st_mode) && (status.st_mode & S_ISVTX) != 0;
  if (writable && !sticky)
    return path.string() + " is writable by a group or other accounts";
  return {};
}

}  // namespace

std::string WhyLocationIsUnsafe(const std::filesystem::path& program) {
  if (!program.is_absolute())
    return "the program's path is not absolute: " + program.string();
  for (std::filesystem::path at = program;; at = at.parent_path()) {
    struct stat status {};
    if (::lstat(at.c_str(), &status) != 0)
      return "cannot inspect " + at.string();
    // The program file itself may not be writable by others, sticky or not.
    if (at == program && (status.st_mode & (S_IWGRP | S_IWOTH)) != 0)
      return at.string() + " is writable by a group or other accounts";
    if (std::string why = WhyUnsafe(at, status); !why.empty())
      return why;
    // The parent of "/" is "/" itself, so the walk stops once the root folder has passed.
    if (at == at.parent_path())
      return {};
  }
}

std::string WhyOwnLocationIsUnsafe() {
  const std::string own = ReadLinkTarget("/proc/self/exe");
  if (own.empty())
    return "cannot read /proc/self/exe";
  return WhyLocationIsUnsafe(own);
}

}  // namespace halvane::helper
