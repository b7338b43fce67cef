#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/linux/helper_client.h"
#include "platform/linux/socket_owners.h"

namespace halvane {

// The full view through halvane-helper, shared by the tables (owners of every socket), the
// identity (names and programs of other accounts' processes), ending a process and closing a
// connection. Without a helper, or once it has failed, every call says so and the callers keep
// the user's own view. A helper that ended by itself after its idle time is started again with
// the command it was started with, at the next call that needs it (polkit asks as before); once
// that start fails (the user declined), or a helper ends otherwise, it is not tried again.
class PrivilegedAccess {
 public:
  // Takes a greeted client, and the command that starts its like again (none: never).
  void Attach(std::unique_ptr<HelperClient> client, std::vector<std::string> restartCommand = {});
  // Whether a helper is attached and has not failed, or may be started again.
  bool Available() const;

  // The owner of every socket, for one read of the tables; also keeps the name, program and
  // start time of each owner for the lookups of that read. None without a working helper.
  std::optional<SocketOwnerIndex> ReadOwners();
  // What the last ReadOwners told of a process; none when it did not list it.
  std::optional<helper::ProcessFacts> FactsOf(std::uint32_t pid) const;

  // Ends the process through the helper, only while the PID runs `programPath` and is the
  // process that started at `startTime`. None without a working helper.
  std::optional<helper::EndProcessResult> EndProcess(std::uint32_t pid,
                                                     const std::string& programPath,
                                                     std::uint64_t startTime);
  // Closes the TCP connection through the helper. None without a working helper.
  std::optional<helper::CloseConnectionResult> CloseConnection(
      const helper::CloseConnectionRequest& request);

 private:
  // The attached client; a new one in place of a helper that ended after its idle time.
  std::shared_ptr<HelperClient> Client();
  std::shared_ptr<HelperClient> Attached() const;
  // Asks the helper; asks a new one once when the helper turns out to have ended meanwhile.
  template <typename Ask>
  auto Through(Ask ask) -> decltype(ask(std::declval<HelperClient&>()));

  mutable std::mutex mutex_;
  // One start at a time; held while polkit asks the user.
  std::mutex restartMutex_;
  std::shared_ptr<HelperClient> client_;
  std::vector<std::string> restartCommand_;
  std::unordered_map<std::uint32_t, helper::ProcessFacts> facts_;
};

// Starts the helper on a thread of its own (polkit may ask the user for a while) and attaches
// it to `access` once it answers. `done` runs once on that thread, with whether it did.
class HelperLaunch {
 public:
  HelperLaunch(PrivilegedAccess& access, std::vector<std::string> command,
               std::function<void(bool attached)> done);
  // A launch still waiting is given up: the helper, should polkit allow it later, finds its
  // input closed and ends.
  ~HelperLaunch();
  HelperLaunch(const HelperLaunch&) = delete;
  HelperLaunch& operator=(const HelperLaunch&) = delete;

 private:
  void Run(PrivilegedAccess& access, const std::vector<std::string>& command,
           const std::function<void(bool)>& done);

  std::mutex mutex_;
  HelperClient* waiting_ = nullptr;
  bool abandoned_ = false;
  std::thread thread_;
};

// Starts the helper through pkexec and waits for it: for the console companion. False when
// pkexec or the helper is missing, or polkit did not allow it.
bool AttachElevatedHelper(PrivilegedAccess& access, const std::string& ownProgramPath);

// The command that starts the helper of the program at `ownProgramPath` through pkexec; empty
// when the helper or pkexec is missing.
std::vector<std::string> ElevatedHelperCommandFor(const std::string& ownProgramPath);

}  // namespace halvane
