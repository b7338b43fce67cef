#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace halvane {

// Why a text the user gave cannot be an SSH destination (user@host, host, or a name of the
// user's ssh configuration), in the window's language; none when it can. Only the letters,
// digits and . _ - @ : [ ] of a host name, an address or an account are taken: nothing ssh
// could read as an option, and nothing a command of the user's ssh configuration (%h) could
// hand to a shell.
std::optional<std::string> DestinationProblem(std::string_view destination);

// A program to start with its arguments, never through a shell.
struct ProgramCall {
  std::string program;
  std::vector<std::string> arguments;
};

// Reads a variable of the program's environment; none when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// For tests and administrators: the ssh program to run instead of "ssh" from PATH, and the
// command the remote host runs instead of "halvane-cli --stream".
inline constexpr const char* kSshProgramVariable = "HALVANE_SSH";
inline constexpr const char* kRemoteCommandVariable = "HALVANE_REMOTE_COMMAND";

// The user's own ssh (its agent, keys and known hosts), never asking for a password, running the
// connection stream's writer on `destination`, which DestinationProblem accepted.
ProgramCall RemoteStreamCall(const std::string& destination, const EnvironmentLookup& environment);

}  // namespace halvane
