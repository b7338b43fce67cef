#pragma once
#include <optional>
#include <string>

namespace halvane {

// A variable of the program's environment as UTF-8 (GetEnvironmentVariableW); none when it is
// not set.
std::optional<std::string> EnvironmentVariable(const char* name);

}  // namespace halvane
