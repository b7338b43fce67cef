#include "cli/cli_main.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "fakes/fake_connection_tables.h"
#include "fakes/fake_process_identity.h"

namespace halvane {
namespace {

// Runs CliMain with fake sources whose tables came "from a test read" and whose owners came
// "by a test pass", and gives its standard error.
std::string StandardErrorOf(std::vector<std::string> args) {
  args.insert(args.begin(), "halvane-cli");
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  CliMain(static_cast<int>(argv.size()), argv.data(), [](const CliOptions&) {
    return CliSources{std::make_unique<fakes::FakeConnectionTables>(),
                      std::make_unique<fakes::FakeProcessIdentity>(),
                      [] { return std::string("by a test pass"); },
                      [] { return std::string("from a test read"); },
                      "host",
                      "system"};
  });
  std::cout.flush();
  std::cerr.flush();
  testing::internal::GetCapturedStdout();
  return testing::internal::GetCapturedStderr();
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

TEST(CliMain, VerboseSaysOnOneLineEachWhereTheTablesAndTheOwnersCameFrom) {
  const std::vector<std::string> said = {"halvane-cli: socket tables: from a test read",
                                         "halvane-cli: socket owners: by a test pass"};
  EXPECT_EQ(SourceLines(StandardErrorOf({"--csv", "--verbose"})), said);
  EXPECT_EQ(SourceLines(StandardErrorOf({"-v", "--json"})), said);
  EXPECT_EQ(SourceLines(StandardErrorOf({"--csv"})), std::vector<std::string>());
}

}  // namespace
}  // namespace halvane
