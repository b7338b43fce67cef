/*
 * Holds the attached helper client and its restart command under mutex_ and hands out shared_ptr
 * copies, so a request in progress keeps its client while another thread replaces it. Every
 * request goes through Through, which gets its client from Client; Client starts a new helper in
 * place of one that ended cleanly. HelperLaunch makes the first start on its own thread and
 * attaches on success, and AttachElevatedHelper does the same while the caller waits. ReadOwners
 * also replaces the facts_ map that FactsOf reads.
 */
#include "platform/linux/privileged_access.h"

#include <utility>

namespace halvane {

void PrivilegedAccess::Attach(std::unique_ptr<HelperClient> client,
                              std::vector<std::string> restartCommand) {
  std::lock_guard lock(mutex_);
  client_ = std::move(client);
  restartCommand_ = std::move(restartCommand);
}

std::shared_ptr<HelperClient> PrivilegedAccess::Attached() const {
  std::lock_guard lock(mutex_);
  return client_;
}

std::shared_ptr<HelperClient> PrivilegedAccess::Client() {
  // Serialises restarts: a second thread that finds the helper dead waits here, then sees the
  // fresh client through Attached and returns it without starting another.
  std::lock_guard restarting(restartMutex_);
  std::shared_ptr<HelperClient> client = Attached();
  // Null means no helper was ever attached; a live client needs no restart.
  if (!client || client->Alive())
    return client;
  std::vector<std::string> command;
  {
    std::lock_guard lock(mutex_);
    // Whatever happens next, this command is not tried again unless its helper answers.
    command = std::exchange(restartCommand_, {});
  }
  // With the command already cleared, every later call also returns the dead client here, so
  // callers see its requests fail.
  if (command.empty() || !client->EndedCleanly())
    return client;
  std::shared_ptr<HelperClient> fresh = HelperClient::Spawn(command);
  // A failed spawn or greeting, such as polkit declining, leaves restartCommand_ empty, so no
  // further start is tried.
  if (!fresh || !fresh->Greet())
    return client;
  std::lock_guard lock(mutex_);
  client_ = fresh;
  // The command is put back so that this helper, too, can be restarted after its idle time.
  restartCommand_ = std::move(command);
  return fresh;
}

template <typename Ask>
auto PrivilegedAccess::Through(Ask ask) -> decltype(ask(std::declval<HelperClient&>())) {
  const std::shared_ptr<HelperClient> client = Client();
  if (!client)
    return std::nullopt;
  auto answer = ask(*client);
  // Only an empty answer from a helper that is no longer alive is retried; a failure from a live
  // helper is returned as it is.
  if (answer || client->Alive())
    return answer;
  // The request failed because the helper had gone (it ends after its idle time): it was not
  // acted on, so it may go to the helper started in its place.
  const std::shared_ptr<HelperClient> fresh = Client();
  // A retry happens only with a different client and at most once; when Client did not replace the
  // helper, the first answer stands.
  return fresh && fresh != client ? ask(*fresh) : answer;
}

bool PrivilegedAccess::Available() const {
  const std::shared_ptr<HelperClient> client = Attached();
  if (client && client->Alive())
    return true;
  std::lock_guard lock(mutex_);
  // A dead helper still counts as available while a restart command remains.
  return client && !restartCommand_.empty();
}

std::optional<SocketOwnerIndex> PrivilegedAccess::ReadOwners() {
  std::optional<helper::OwnersReply> reply =
      Through([](HelperClient& client) { return client.Owners(); });
  std::unordered_map<std::uint32_t, helper::ProcessFacts> facts;
  std::optional<SocketOwnerIndex> index;
  // Without a reply, facts_ is emptied below, so FactsOf never answers from an older read.
  if (reply) {
    std::vector<SocketHolding> holdings;
    holdings.reserve(reply->sockets.size());
    for (const helper::SocketOwner& socket : reply->sockets)
      holdings.push_back({socket.inode, socket.pid});
    index = SocketOwnerIndex::FromOwners(holdings, reply->complete);
    for (helper::ProcessFacts& process : reply->processes)
      facts.emplace(process.pid, std::move(process));
  }
  std::lock_guard lock(mutex_);
  facts_ = std::move(facts);
  return index;
}

std::optional<helper::ProcessFacts> PrivilegedAccess::FactsOf(std::uint32_t pid) const {
  std::lock_guard lock(mutex_);
  const auto found = facts_.find(pid);
  if (found == facts_.end())
    return std::nullopt;
  // A copy is returned, so the caller does not hold the lock while using it.
  return found->second;
}

std::optional<helper::EndProcessResult> PrivilegedAccess::EndProcess(std::uint32_t pid,
                                                                     const std::string& programPath,
                                                                     std::uint64_t startTime) {
  return Through(
      [&](HelperClient& client) { return client.EndProcess(pid, startTime, programPath); });
}

std::optional<helper::CloseConnectionResult> PrivilegedAccess::CloseConnection(
    const helper::CloseConnectionRequest& request) {
  return Through([&](HelperClient& client) { return client.CloseConnection(request); });
}

HelperLaunch::HelperLaunch(PrivilegedAccess& access, std::vector<std::string> command,
                           std::function<void(bool attached)> done)
    : thread_([this, &access, command = std::move(command), done = std::move(done)] {
        Run(access, command, done);
      }) {}

HelperLaunch::~HelperLaunch() {
  {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    if (waiting_)
      waiting_->Abandon();
  }
  // Waits for Run, including the call to done, so the launch never outlives the object.
  thread_.join();
}

void HelperLaunch::Run(PrivilegedAccess& access, const std::vector<std::string>& command,
                       const std::function<void(bool)>& done) {
  std::unique_ptr<HelperClient> client = HelperClient::Spawn(command);
  {
    std::lock_guard lock(mutex_);
    // If the destructor came before waiting_ was set, Run abandons the new client itself before
    // greeting it.
    if (client && abandoned_)
      client->Abandon();
    waiting_ = client.get();
  }
  const bool greeted = client && client->Greet();
  {
    std::lock_guard lock(mutex_);
    // Cleared under the lock before the client is moved or destroyed, so the destructor never
    // calls Abandon on a freed client.
    waiting_ = nullptr;
  }
  if (greeted)
    access.Attach(std::move(client), command);
  // done also runs when the launch was abandoned; it then gets false only if the greeting failed.
  done(greeted);
}

std::vector<std::string> ElevatedHelperCommandFor(const std::string& ownProgramPath) {
  const std::string helperPath = HelperProgramBeside(ownProgramPath);
  return helperPath.empty() ? std::vector<std::string>() : ElevatedHelperCommand(helperPath);
}

bool AttachElevatedHelper(PrivilegedAccess& access, const std::string& ownProgramPath) {
  std::vector<std::string> command = ElevatedHelperCommandFor(ownProgramPath);
  std::unique_ptr<HelperClient> client = HelperClient::Spawn(command);
  if (!client || !client->Greet())
    return false;
  access.Attach(std::move(client), std::move(command));
  return true;
}

}  // namespace halvane
