/*
 * Checks CommandLineText, which turns the NUL-separated argument bytes of a process's command line
 * into one line. Arguments are joined by spaces and quoted with backslash escapes where they hold
 * spaces, quotes or backslashes, or are empty; all other bytes are kept as they are.
 */
#include "platform/linux/command_line.h"

#include <gtest/gtest.h>

#include <string>

namespace halvane {
namespace {

using namespace std::string_literals;

struct CommandCase {
  const char* name;
  std::string cmdline;
  std::string text;
};

TEST(CommandLineTextTest, JoinsArgumentsQuotingWhereNeeded) {
  const CommandCase cases[] = {
      {"Plain", "python3\0-m\0http.server\0"s, "python3 -m http.server"},
      {"SpaceInArgument", "/usr/bin/app\0--name=My App\0"s, "/usr/bin/app \"--name=My App\""},
      {"EmptyArgument", "prog\0\0last\0"s, "prog \"\" last"},
      {"QuoteAndBackslash", "sh\0-c\0echo \"a\\b\"\0"s, "sh -c \"echo \\\"a\\\\b\\\"\""},
      {"RewrittenTitle", "nginx: master process /usr/sbin/nginx"s,
       "nginx: master process /usr/sbin/nginx"},
      {"SingleWord", "sshd\0"s, "sshd"},
      {"NoTrailingNul", "a\0b"s, "a b"},
      {"KernelThread", ""s, ""},
      {"BytesKept", "prog\0caf\xe9\0\x1b[31m\0"s, "prog caf\xe9 \x1b[31m"},
  };
  for (const CommandCase& c : cases)
    EXPECT_EQ(CommandLineText(c.cmdline), c.text) << c.name;
}

// About 900 kB of arguments are cut at 1000 bytes, with the marker's bytes added after them.
TEST(CommandLineTextTest, ALongCommandLineIsCutAndMarked) {
  std::string cmdline = "prog\0"s;
  for (int i = 0; i < 100000; ++i)
    cmdline += "argument\0"s;  // about 1 MB
  const std::string text = CommandLineText(cmdline, 1000);
  EXPECT_EQ(text.size(), 1000u + std::string("…").size());
  EXPECT_EQ(text.substr(0, 14), "prog argument ");
  EXPECT_EQ(text.substr(1000), "…");
}

}  // namespace
}  // namespace halvane
