#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace halvane {

// The most of a command line that is kept; a longer one is cut there and ends in "…".
inline constexpr std::size_t kCommandLineLimit = 32 * 1024;

// The text of /proc/PID/cmdline as one line: the arguments (separated by NUL bytes) joined with
// spaces, an argument that holds a space or a tab, or is empty, in double quotes (a quote or a
// backslash inside it escaped with a backslash). A process that wrote its command line over as one
// text (a title with spaces, no NUL between) shows that text as it is. Bytes are kept as they
// are; the display makes invalid UTF-8 and control characters visible.
std::string CommandLineText(std::string_view cmdline, std::size_t limit = kCommandLineLimit);

}  // namespace halvane
