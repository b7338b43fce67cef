/*
 * Runs CliMain with fake sources and captured standard output and error, and checks what it
 * prints: the verbose lines naming where the socket tables and owners came from, usage and error
 * messages in the language --lang picks, and the call offering to end the process. OutputOf
 * supplies argv and the source factory; SourceLines picks out the verbose lines.
 */
#include "cli/cli_main.h"

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_connection_tables.h"
#include "fakes/fake_process_identity.h"
#include "support/ui_language_scope.h"

namespace halvane {
namespace {

// The captured standard output and standard error of one run.
struct CliOutput {
  std::string out;
  std::string err;
};

// Runs CliMain with fake sources whose tables came "from a test read" and whose owners came
// "by a test pass", and gives what it printed.
CliOutput OutputOf(std::vector<std::string> args,
                   const std::function<void(int status)>& endProcess = {}) {
  // CliMain reads argv[0] as the program's name, so it is put in front of the options.
  args.insert(args.begin(), "halvane-cli");
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay alive until CliMain returns.
  for (std::string& arg : args)
    argv.push_back(arg.data());
  // Both streams are captured before the call and released after it, so nothing printed in between
  // is lost.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  // The factory hands out fake tables and owners, and two callbacks whose texts show up in the
  // verbose lines: "by a test pass" for the owners and "from a test read" for the tables.
  CliMain(
      static_cast<int>(argv.size()), argv.data(),
      [](const CliOptions&) {
        return CliSources{std::make_unique<fakes::FakeConnectionTables>(),
                          std::make_unique<fakes::FakeProcessIdentity>(),
                          [] { return std::string("by a test pass"); },
                          [] { return std::string("from a test read"); },
                          "host",
                          "system"};
      },
      endProcess);
  // Flushing first makes anything still buffered in cout or cerr reach the capture.
  std::cout.flush();
  std::cerr.flush();
  CliOutput output;
  output.out = testing::internal::GetCapturedStdout();
  output.err = testing::internal::GetCapturedStderr();
  return output;
}

std::string StandardErrorOf(std::vector<std::string> args) {
  return OutputOf(std::move(args)).err;
}

// The lines of the standard error that speak of the tables or the owners.
std::vector<std::string> SourceLines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);) {
    if (line.find("socket ") != std::string::npos)
      lines.push_back(line);
  }
  return lines;
}

// -v works like --verbose and with either format; without it no such line is printed.
TEST(CliMain, VerboseSaysOnOneLineEachWhereTheTablesAndTheOwnersCameFrom) {
  const std::vector<std::string> said = {"halvane-cli: socket tables: from a test read",
                                         "halvane-cli: socket owners: by a test pass"};
  EXPECT_EQ(SourceLines(StandardErrorOf({"--csv", "--verbose"})), said);
  EXPECT_EQ(SourceLines(StandardErrorOf({"-v", "--json"})), said);
  EXPECT_EQ(SourceLines(StandardErrorOf({"--csv"})), std::vector<std::string>());
}

// Under a Chinese scope, a --lang placed before or after the other options decides the language of
// the usage and of the errors, even the error for an option found before --lang; an unknown --lang
// value is reported in the language in force.
TEST(CliMain, UsageAndErrorsSpeakTheLanguageLangChooses) {
  const UiLanguageScope chinese(UiLanguage::Chinese);
  const struct {
    std::vector<std::string> args;
    const char* out;  // how standard output starts
    const char* err;  // standard error
  } cases[] = {
      {{"--help"}, "用法：halvane-cli ", ""},
      {{"--help", "--lang", "en"}, "Usage: halvane-cli ", ""},
      {{"--lang", "zh", "--help"}, "用法：halvane-cli ", ""},
      {{"--bogus"}, "", "halvane-cli: 未知选项：--bogus（参见 --help）\n"},
      {{"--bogus", "--lang", "en"}, "", "halvane-cli: unknown option: --bogus (see --help)\n"},
      {{"--lang", "fr"}, "", "halvane-cli: --lang：应为 zh 或 en：fr（参见 --help）\n"},
  };
  for (const auto& c : cases) {
    const UiLanguageScope restored(UiLanguage::Chinese);  // --lang sets the program's language
    const CliOutput output = OutputOf(c.args);
    // rfind(prefix, 0) checks that output starts with the prefix; an empty prefix always matches,
    // so in the error cases only standard error is compared.
    EXPECT_EQ(output.out.rfind(c.out, 0), 0u) << c.args[0] << ": " << output.out.substr(0, 40);
    EXPECT_EQ(output.err, c.err) << c.args[0];
  }
}

// The offer to end comes once, with status 0, only from runs that print output; --help and a bad
// option never make it.
TEST(CliMain, OffersToEndTheProcessOnceEverythingIsPrinted) {
  const struct {
    std::vector<std::string> args;
    std::vector<int> ends;  // the statuses the process was offered to end with
    std::size_t sourceLines;
  } cases[] = {
      {{"--csv", "--verbose"}, {0}, 2},
      {{"--json"}, {0}, 0},
      {{"--help"}, {}, 0},
      {{"--bogus"}, {}, 0},
  };
  for (const auto& c : cases) {
    std::vector<int> ends;
    const CliOutput output = OutputOf(c.args, [&](int status) { ends.push_back(status); });
    EXPECT_EQ(ends, c.ends) << c.args[0];
    // Said before the offer, and not again when the process goes on.
    EXPECT_EQ(SourceLines(output.err).size(), c.sourceLines) << c.args[0];
  }
}

}  // namespace
}  // namespace halvane
