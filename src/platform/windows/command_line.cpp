#include "platform/windows/command_line.h"

namespace halvane {
namespace {

bool NeedsQuotes(std::wstring_view argument) {
  return argument.empty() || argument.find_first_of(L" \t\n\v\"") != std::wstring_view::npos;
}

}  // namespace

std::wstring QuotedArgument(std::wstring_view argument) {
  if (!NeedsQuotes(argument))
    return std::wstring(argument);
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    // Before a quote each backslash is doubled and the quote escaped; elsewhere they stay.
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    quoted += c;
    backslashes = 0;
  }
  quoted.append(backslashes * 2, L'\\');  // before the closing quote
  quoted += L'"';
  return quoted;
}

std::wstring CommandLineOf(std::wstring_view program, const std::vector<std::wstring>& arguments) {
  std::wstring line = QuotedArgument(program);
  for (const std::wstring& argument : arguments)
    line += L' ' + QuotedArgument(argument);
  return line;
}

}  // namespace halvane
