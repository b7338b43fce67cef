/*
 * Joins the NUL-separated arguments of a cmdline text into one display line, quoting where needed
 * and cutting at a byte limit.
 */
#include "platform/linux/command_line.h"

#include <vector>

namespace halvane {
namespace {

constexpr std::string_view kCutMark = "…";

std::vector<std::string_view> Arguments(std::string_view cmdline) {
  // Dropping one trailing NUL keeps "a\0b\0" from yielding a third, empty argument.
  if (!cmdline.empty() && cmdline.back() == '\0')
    cmdline.remove_suffix(1);
  std::vector<std::string_view> arguments;
  if (cmdline.empty())
    return arguments;
  std::size_t at = 0;
  for (;;) {
    const std::size_t nul = cmdline.find('\0', at);
    arguments.push_back(cmdline.substr(at, nul == std::string_view::npos ? nul : nul - at));
    if (nul == std::string_view::npos)
      return arguments;
    at = nul + 1;
  }
}

bool NeedsQuotes(std::string_view argument) {
  return argument.empty() || argument.find_first_of(" \t") != std::string_view::npos;
}

void AppendQuoted(std::string& text, std::string_view argument) {
  text += '"';
  for (const char c : argument) {
    if (c == '"' || c == '\\')
      text += '\\';
    text += c;
  }
  text += '"';
}

}  // namespace

std::string CommandLineText(std::string_view cmdline, std::size_t limit) {
  const std::vector<std::string_view> arguments = Arguments(cmdline);
  std::string text;
  // A lone argument is kept unquoted even when it holds spaces, so a rewritten title shows as
  // written.
  if (arguments.size() == 1) {
    text = arguments.front();
  } else {
    for (const std::string_view argument : arguments) {
      if (!text.empty())
        text += ' ';
      if (NeedsQuotes(argument))
        AppendQuoted(text, argument);
      else
        text += argument;
      // Joining stops once the limit is passed: with limit 5, "ab" and "cd ef" build `ab "cd ef"`,
      // which is cut to `ab "c` plus "…".
      if (text.size() > limit)
        break;
    }
  }
  if (text.size() > limit) {
    text.resize(limit);
    text += kCutMark;
  }
  return text;
}

}  // namespace halvane
