#pragma once
#include <filesystem>
#include <string>

namespace halvane::helper {

// The helper's exit status when its own file lies where another account could replace it.
inline constexpr int kUnsafeLocationExit = 3;

// Why the program file at `program` (a path without symbolic links) could be replaced by
// someone other than root; empty when it cannot. The file and every folder above it must
// belong to root and be writable by no group or other account. A folder writable by all but
// with the sticky bit (like /tmp) passes: there only an entry's owner may rename or remove it.
std::string WhyLocationIsUnsafe(const std::filesystem::path& program);

// The same for the running program's own file (/proc/self/exe).
std::string WhyOwnLocationIsUnsafe();

}  // namespace halvane::helper
