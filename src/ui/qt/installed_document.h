#pragma once
#include <string>

namespace halvane {

// The program looks for its documents (the help file) beside its own file, as in the build
// folder. Installed, they lie in the documentation folder instead, found from the program's
// folder along the installed layout (bin/../share/doc/halvane/). Returns the document beside
// the program when it exists, else the installed one when that exists, else the first.
std::string DocumentBesideOrInstalled(const std::string& besideProgram);

}  // namespace halvane
