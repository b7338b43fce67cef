/*
 * Checks a destination text in a fixed order, so the first problem found is the one reported.
 * Builds the ssh call that runs the stream writer on the destination; environment variables can
 * replace the program and the remote command.
 */
#include "app/ssh_destination.h"

#include <algorithm>

#include "app/remote_texts.h"
#include "text/ui_text.h"

namespace halvane {
namespace {

constexpr std::size_t kMaxDestinationLength = 255;
constexpr const char* kSshProgram = "ssh";
constexpr const char* kRemoteCommand = "halvane-cli --stream";

bool IsSpaceOrControl(unsigned char c) {
  // Covers space, every control byte below it, and DEL; bytes from 0x80 up pass this test and fail
  // the character test instead.
  return c <= ' ' || c == 0x7f;
}

bool IsDestinationCharacter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-' || c == '@' || c == ':' || c == '[' || c == ']';
}

// One account at most, before one '@', and a host that is no option either.
std::optional<std::string> ShapeProblem(std::string_view destination) {
  const std::size_t at = destination.find('@');
  // With no '@' the text is a bare host or configuration name, which the caller already checked as
  // a whole.
  if (at == std::string_view::npos)
    return std::nullopt;
  const std::string_view host = destination.substr(at + 1);
  // For example, "@host", "user@" and "a@b@c" are each refused for their shape.
  if (at == 0 || host.empty() || host.find('@') != std::string_view::npos)
    return Tr(kDestinationShape);
  if (host.front() == '-')
    return Tr(kDestinationOption);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> DestinationProblem(std::string_view destination) {
  if (destination.empty())
    return Tr(kDestinationEmpty);
  // A leading '-' is checked before the character tests, so a text such as "-oProxy" gets the
  // option message rather than a character one.
  if (destination.front() == '-')
    return Tr(kDestinationOption);
  if (std::any_of(destination.begin(), destination.end(),
                  [](char c) { return IsSpaceOrControl(static_cast<unsigned char>(c)); }))
    return Tr(kDestinationSpace);
  if (!std::all_of(destination.begin(), destination.end(),
                   [](char c) { return IsDestinationCharacter(static_cast<unsigned char>(c)); }))
    return Tr(kDestinationCharacter);
  // Length is checked after content, so a long text containing a space reports the space.
  if (destination.size() > kMaxDestinationLength)
    return Tr(kDestinationTooLong);
  return ShapeProblem(destination);
}

ProgramCall RemoteStreamCall(const std::string& destination, const EnvironmentLookup& environment) {
  // An unset or empty variable leaves the default in place.
  const std::optional<std::string> program = environment(kSshProgramVariable);
  const std::optional<std::string> command = environment(kRemoteCommandVariable);
  // A link that stalls is found lost after three unanswered keep-alives; "--" ends ssh's options:
  // the destination and the command are taken as they are.
  return ProgramCall{
      program && !program->empty() ? *program : kSshProgram,
      {"-T", "-o", "BatchMode=yes", "-o", "ServerAliveInterval=15", "-o", "ServerAliveCountMax=3",
       "--", destination, command && !command->empty() ? *command : kRemoteCommand}};
}

}  // namespace halvane
