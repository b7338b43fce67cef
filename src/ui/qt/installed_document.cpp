/*
 * Resolves a document path: the file beside the program first, then the installed documentation
 * folder reached from the program's folder.
 */
#include "ui/qt/installed_document.h"

#include <filesystem>
#include <system_error>

namespace halvane {

std::string DocumentBesideOrInstalled(const std::string& besideProgram) {
  namespace fs = std::filesystem;
  // The error_code overloads make a missing or unreadable path count as absent instead of
  // throwing.
  std::error_code error;
  const fs::path beside(besideProgram);
  if (fs::is_regular_file(beside, error))
    return besideProgram;
  const fs::path installed =
      (beside.parent_path() / HALVANE_DOC_DIR_FROM_BIN / beside.filename()).lexically_normal();
  return fs::is_regular_file(installed, error) ? installed.string() : besideProgram;
}

}  // namespace halvane
