/*
 * Upper-cases the path once and returns true as soon as any non-empty directory occurs in it as a
 * substring.
 */
#include "app/system_program.h"

namespace halvane {

bool IsSystemProgram(const std::string& path, const std::vector<std::string>& systemDirsUpper) {
  const std::string pathUpper = AsciiUpper(path);
  for (const std::string& dir : systemDirsUpper) {
    if (!dir.empty() && pathUpper.find(dir) != std::string::npos)
      return true;
  }
  return false;
}

}  // namespace halvane
