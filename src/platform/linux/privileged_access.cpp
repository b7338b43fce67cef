#include "platform/linux/privileged_access.h"

namespace halvane {

void PrivilegedAccess::Attach(std::unique_ptr<HelperClient> client) {
  std::lock_guard lock(mutex_);
  client_ = std::move(client);
}

std::shared_ptr<HelperClient> PrivilegedAccess::Client() const {
  std::lock_guard lock(mutex_);
  return client_;
}

bool PrivilegedAccess::Available() const {
  const std::shared_ptr<HelperClient> client = Client();
  return client && client->Alive();
}

std::optional<SocketOwnerIndex> PrivilegedAccess::ReadOwners() {
  const std::shared_ptr<HelperClient> client = Client();
  std::optional<helper::OwnersReply> reply = client ? client->Owners() : std::nullopt;
  std::unordered_map<std::uint32_t, helper::ProcessFacts> facts;
  std::optional<SocketOwnerIndex> index;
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
  return found->second;
}

std::optional<helper::EndProcessResult> PrivilegedAccess::EndProcess(std::uint32_t pid,
                                                                     const std::string& programPath,
                                                                     std::uint64_t startTime) {
  const std::shared_ptr<HelperClient> client = Client();
  if (!client)
    return std::nullopt;
  return client->EndProcess(pid, startTime, programPath);
}

std::optional<helper::CloseConnectionResult> PrivilegedAccess::CloseConnection(
    const helper::CloseConnectionRequest& request) {
  const std::shared_ptr<HelperClient> client = Client();
  if (!client)
    return std::nullopt;
  return client->CloseConnection(request);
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
  thread_.join();
}

void HelperLaunch::Run(PrivilegedAccess& access, const std::vector<std::string>& command,
                       const std::function<void(bool)>& done) {
  std::unique_ptr<HelperClient> client = HelperClient::Spawn(command);
  {
    std::lock_guard lock(mutex_);
    if (client && abandoned_)
      client->Abandon();
    waiting_ = client.get();
  }
  const bool greeted = client && client->Greet();
  {
    std::lock_guard lock(mutex_);
    waiting_ = nullptr;
  }
  if (greeted)
    access.Attach(std::move(client));
  done(greeted);
}

std::vector<std::string> ElevatedHelperCommandFor(const std::string& ownProgramPath) {
  const std::string helperPath = HelperProgramBeside(ownProgramPath);
  return helperPath.empty() ? std::vector<std::string>() : ElevatedHelperCommand(helperPath);
}

bool AttachElevatedHelper(PrivilegedAccess& access, const std::string& ownProgramPath) {
  std::unique_ptr<HelperClient> client =
      HelperClient::Spawn(ElevatedHelperCommandFor(ownProgramPath));
  if (!client || !client->Greet())
    return false;
  access.Attach(std::move(client));
  return true;
}

}  // namespace halvane
