/*
 * Checks which ssh destinations DestinationProblem rejects and with which message, then which ssh
 * command line RemoteStreamCall builds from a destination and an environment lookup. The lookup is
 * passed in as a function, so each case can choose the program and the remote command without
 * touching the real environment.
 */
#include "app/ssh_destination.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "app/remote_texts.h"

namespace halvane {
namespace {

// Pairs a destination with the message constant expected for it.
struct DestinationCase {
  std::string destination;
  const char* problem;  // null: accepted
};

// The cases show the rules: a leading '-' anywhere after an '@' is an option; NUL, DEL and any
// whitespace are space problems; shell and ssh-token characters, '/' and any non-ASCII byte are
// character problems; an empty user or host, or two '@', is a shape problem; 255 bytes pass and
// 256 fail.
TEST(DestinationProblem, TakesOnlyWhatCannotBeAnOptionOrReachAShell) {
  const std::vector<DestinationCase> cases = {
      {"web-3", nullptr},
      {"admin@web-3.example.org", nullptr},
      {"ops_user@10.0.0.7", nullptr},
      {"root@::1", nullptr},
      {"[fe80::1]", nullptr},
      {"", kDestinationEmpty},
      {"-oProxyCommand=sh", kDestinationOption},
      {"-", kDestinationOption},
      {"user@-oProxyJump", kDestinationOption},
      {"web 3", kDestinationSpace},
      {"web\t3", kDestinationSpace},
      {"web3\n", kDestinationSpace},
      {std::string("web\0"
                   "3",
                   5),
       kDestinationSpace},
      {"web\x7f", kDestinationSpace},
      {"host;reboot", kDestinationCharacter},
      {"$(reboot)", kDestinationCharacter},
      {"host%h", kDestinationCharacter},
      {"h`id`", kDestinationCharacter},
      {"h'x", kDestinationCharacter},
      {"web\xC3\xA9", kDestinationCharacter},
      {"/etc/passwd", kDestinationCharacter},
      {"@host", kDestinationShape},
      {"user@", kDestinationShape},
      {"a@b@c", kDestinationShape},
      {std::string(256, 'a'), kDestinationTooLong},
      {std::string(255, 'a'), nullptr},
  };
  for (const DestinationCase& c : cases) {
    const std::optional<std::string> problem = DestinationProblem(c.destination);
    // When the destination should pass, any problem found is printed; otherwise "accepted" stands
    // in for no problem, so a destination passed by mistake shows up as a mismatch.
    if (c.problem == nullptr)
      EXPECT_FALSE(problem) << c.destination << ": " << problem.value_or("");
    else
      EXPECT_EQ(problem.value_or("accepted"), c.problem) << c.destination;
  }
}

// The lookup returns nothing for every name, so the defaults show: program "ssh", remote command
// "halvane-cli --stream", and "--" just before the destination so it can't be read as an option.
// BatchMode=yes stops ssh from prompting.
TEST(RemoteStreamCall, EndsTheOptionsBeforeTheDestinationAndNeverAsksForAPassword) {
  const ProgramCall call =
      RemoteStreamCall("admin@web-3", [](const char*) { return std::optional<std::string>(); });
  EXPECT_EQ(call.program, "ssh");
  EXPECT_THAT(
      call.arguments,
      ::testing::ElementsAre("-T", "-o", "BatchMode=yes", "-o", "ServerAliveInterval=15", "-o",
                             "ServerAliveCountMax=3", "--", "admin@web-3", "halvane-cli --stream"));
}

TEST(RemoteStreamCall, TheEnvironmentChoosesTheProgramAndTheRemoteCommand) {
  const std::map<std::string, std::string> variables = {
      {kSshProgramVariable, "/tmp/test/ssh-wrapper"},
      {kRemoteCommandVariable, "/opt/halvane/bin/halvane-cli --stream --interval 1"}};
  // The lookup answers by variable name, so this case replaces both the program and the remote
  // command; the destination stays second to last and the command last.
  const ProgramCall call = RemoteStreamCall("web-3", [&](const char* name) {
    const auto found = variables.find(name);
    return found == variables.end() ? std::nullopt : std::optional<std::string>(found->second);
  });
  EXPECT_EQ(call.program, "/tmp/test/ssh-wrapper");
  EXPECT_EQ(call.arguments.at(call.arguments.size() - 2), "web-3");
  EXPECT_EQ(call.arguments.back(), "/opt/halvane/bin/halvane-cli --stream --interval 1");
}

}  // namespace
}  // namespace halvane
