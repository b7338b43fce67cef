#pragma once
#include <string>
#include <string_view>

namespace halvane {

// A text from the system (a program's name, path, description or company, a host name, a
// command line) as the window and the copied report show it: on one line, hiding nothing.
//
// Every control character becomes a visible escape, hex digits in lower case:
//   \n \r \t      line feed, carriage return, tab
//   \xHH          the other C0 controls U+0000-U+001F and DEL U+007F
//   \uHHHH        the C1 controls U+0080-U+009F, the line and paragraph separators U+2028,
//                 U+2029, which would break a line as well, and the bidirectional controls
//                 (U+061C, U+200E, U+200F, U+202A-U+202E, U+2066-U+2069), which would
//                 reorder what follows them
// Bytes that are not UTF-8 show as U+FFFD, one for each broken sequence; everything else is
// kept byte for byte.
//
// A backslash stays as it is. Windows paths are full of them and must read as the paths they
// are; the escapes are for reading, not for reading back. A name that holds a backslash and an
// "n" therefore looks like one that holds a line feed, but neither can break a line or hide a
// character.
std::string VisibleText(std::string_view utf8);

}  // namespace halvane
