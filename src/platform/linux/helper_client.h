#pragma once
#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/helper_protocol.h"

namespace halvane {

// The program's side of a conversation with halvane-helper, started as a child process (through
// pkexec, or directly when the caller is already privileged) with a socket pair on its standard
// input and output. Requests may come from any thread, one at a time. Once a request fails (the
// helper ended, or answered something else than the protocol allows) the client stays failed;
// PrivilegedAccess then starts a new one if the helper ended by itself after a time without
// requests.
class HelperClient {
 public:
  // Starts `command` (the program and its arguments, never through a shell). Null when it
  // cannot be started.
  static std::unique_ptr<HelperClient> Spawn(const std::vector<std::string>& command);
  ~HelperClient();  // closes the conversation, which ends the helper
  HelperClient(const HelperClient&) = delete;
  HelperClient& operator=(const HelperClient&) = delete;

  // Greets the helper; true when it speaks this protocol. Blocks while polkit asks the user.
  bool Greet();
  // Ends the conversation from any thread: a Greet or request waiting for an answer returns.
  void Abandon();

  std::optional<helper::OwnersReply> Owners();
  std::optional<helper::EndProcessResult> EndProcess(std::uint32_t pid, std::uint64_t startTime,
                                                     const std::string& programPath);
  std::optional<helper::CloseConnectionResult> CloseConnection(
      const helper::CloseConnectionRequest& request);
  bool Alive() const;
  // Whether the helper has ended with status 0, as after its idle time (after a failed
  // request; waits briefly for it to end).
  bool EndedCleanly();

 private:
  HelperClient(int socket, pid_t child) : socket_(socket), child_(child) {}
  std::optional<helper::Reply> Ask(const helper::Request& request);
  std::optional<helper::Reply> ReadReply();

  mutable std::mutex mutex_;
  int socket_ = -1;
  pid_t child_ = -1;
  bool failed_ = false;
  bool reaped_ = false;
  int exitStatus_ = -1;
};

// The helper program that belongs to the program at `ownProgramPath`: in an installed tree
// <prefix>/libexec/halvane/halvane-helper beside <prefix>/bin, in the build folder the file
// beside the program. Empty when neither exists.
std::string HelperProgramBeside(const std::string& ownProgramPath);

// The command that starts the helper with administrator rights: pkexec and the helper's path;
// empty when pkexec is not installed.
std::vector<std::string> ElevatedHelperCommand(const std::string& helperPath);

}  // namespace halvane
