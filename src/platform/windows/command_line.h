#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// One argument as the Windows argument rules (CommandLineToArgvW, the C runtime) read it back
// unchanged: as it is when it holds no blank and no quote, else in quotes, each quote escaped
// with a backslash and the backslashes before a quote or the closing quote doubled.
std::wstring QuotedArgument(std::wstring_view argument);

// The command line of a program and its arguments, each quoted as QuotedArgument says. Nothing
// of it goes to a shell: CreateProcessW hands it to the program as it is.
std::wstring CommandLineOf(std::wstring_view program, const std::vector<std::wstring>& arguments);

}  // namespace halvane
