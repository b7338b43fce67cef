// The command line of the ssh the remote window starts: every argument reaches the program as it
// was given, which the system's own parser (CommandLineToArgvW) confirms.
#include "platform/windows/command_line.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <shellapi.h>

namespace halvane {
namespace {

// One argument and the exact text QuotedArgument must give for it.
struct QuoteCase {
  const wchar_t* argument;
  const wchar_t* quoted;
};

class Quoting : public ::testing::TestWithParam<QuoteCase> {};

// CommandLineToArgvW returns a single block holding the array and its strings. It is freed with
// one LocalFree after the strings are copied into the vector.
std::vector<std::wstring> ParsedBySystem(const std::wstring& line) {
  int count = 0;
  wchar_t** parts = CommandLineToArgvW(line.c_str(), &count);
  std::vector<std::wstring> arguments(parts, parts + count);
  LocalFree(parts);
  return arguments;
}

TEST_P(Quoting, QuotesOnlyWhatNeedsItAndComesBackUnchanged) {
  const QuoteCase& c = GetParam();
  EXPECT_EQ(QuotedArgument(c.argument), c.quoted);
  const std::vector<std::wstring> parsed =
      ParsedBySystem(CommandLineOf(L"C:\\Tools\\ssh.exe", {c.argument, L"last"}));
  EXPECT_EQ(parsed, (std::vector<std::wstring>{L"C:\\Tools\\ssh.exe", c.argument, L"last"}));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, Quoting,
    ::testing::Values(QuoteCase{L"web-3", L"web-3"}, QuoteCase{L"BatchMode=yes", L"BatchMode=yes"},
                      QuoteCase{L"", L"\"\""},
                      QuoteCase{L"halvane-cli --stream", L"\"halvane-cli --stream\""},
                      QuoteCase{L"tab\there", L"\"tab\there\""},
                      QuoteCase{L"say \"hi\"", L"\"say \\\"hi\\\"\""},
                      QuoteCase{L"\"", L"\"\\\"\""}, QuoteCase{L"C:\\dir\\file", L"C:\\dir\\file"},
                      QuoteCase{L"C:\\my dir\\", L"\"C:\\my dir\\\\\""},
                      QuoteCase{L"a\\\\\"b c", L"\"a\\\\\\\\\\\"b c\""},
                      QuoteCase{L"back\\\\ slash", L"\"back\\\\ slash\""}));

TEST(CommandLine, AProgramPathWithBlanksIsOneArgument) {
  // The program path is quoted like any argument with blanks, so the system reads it as one
  // argument and -T as the second.
  const std::wstring line = CommandLineOf(L"C:\\Program Files\\OpenSSH\\ssh.exe", {L"-T"});
  EXPECT_EQ(line, L"\"C:\\Program Files\\OpenSSH\\ssh.exe\" -T");
  EXPECT_EQ(ParsedBySystem(line).size(), 2u);
}

}  // namespace
}  // namespace halvane
