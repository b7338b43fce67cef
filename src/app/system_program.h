#pragma once
#include <string>
#include <vector>

#include "text/ascii_case.h"

namespace halvane {

// True when one of the upper-cased system directories occurs anywhere in the upper-cased path,
// also as the first part of a longer folder name. Empty directories never match.
bool IsSystemProgram(const std::string& path, const std::vector<std::string>& systemDirsUpper);

}  // namespace halvane
