/*
 * Runs the helper program as a child whose standard input and output are one end of a socket pair,
 * and talks to it in framed requests and replies. Each request goes through Ask, which under the
 * mutex writes one encoded request and reads one reply, so requests from several threads never
 * interleave. The first request left without a reply, or a Greet with the wrong version, sets
 * failed_; after that every request gives nothing at once. EndedCleanly and the destructor reap
 * the child, waiting at most kExitWait.
 */
#include "platform/linux/helper_client.h"

#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/linux/stream_io.h"

// posix_spawn takes the environment to pass explicitly; the child gets this process's own.
extern char** environ;

namespace halvane {
namespace {

using namespace helper;

// How long closing the conversation waits for the helper to end before leaving it.
constexpr auto kExitWait = std::chrono::milliseconds(1000);

bool IsExecutableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

pid_t SpawnWithStreams(const std::vector<std::string>& command, int childEnd) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0)
    return -1;
  // Standard input and output both become the child's socket end. The dup2 copies lack the
  // close-on-exec flag the pair was made with, so only they survive the exec.
  posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
  std::vector<char*> argv;
  for (const std::string& arg : command)
    argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t child = -1;
  // argv[0] is used as the path with no PATH search, so the command must name the program's file.
  const int error = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

// Reaps the child if it ends within the wait; a child that does not is left. Its exit status
// (-1 when it did not end normally); none when it was not reaped.
std::optional<int> ReapWithin(pid_t child, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Any other nonzero result is a waitpid error, such as a child already reaped; it ends the
    // wait with no status.
    if (done != 0 || std::chrono::steady_clock::now() >= deadline)
      return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

std::unique_ptr<HelperClient> HelperClient::Spawn(const std::vector<std::string>& command) {
  if (command.empty() || command[0].empty())
    return nullptr;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
    return nullptr;
  const pid_t child = SpawnWithStreams(command, ends[1]);
  ::close(ends[1]);
  if (child < 0) {
    ::close(ends[0]);
    return nullptr;
  }
  return std::unique_ptr<HelperClient>(new HelperClient(ends[0], child));
}

HelperClient::~HelperClient() {
  Abandon();
  ::close(socket_);
  if (!reaped_)
    ReapWithin(child_, kExitWait);
}

bool HelperClient::EndedCleanly() {
  std::lock_guard lock(mutex_);
  // Only a failed conversation is asked how it ended; while it is alive this gives false without
  // waiting.
  if (!failed_)
    return false;
  if (!reaped_) {
    const std::optional<int> status = ReapWithin(child_, kExitWait);
    reaped_ = status.has_value();
    exitStatus_ = status.value_or(-1);
  }
  return reaped_ && exitStatus_ == 0;
}

void HelperClient::Abandon() {
  ::shutdown(socket_, SHUT_RDWR);
}

bool HelperClient::Greet() {
  const std::optional<Reply> reply = Ask(HelloRequest{kProtocolVersion});
  const auto* hello = reply ? std::get_if<HelloReply>(&*reply) : nullptr;
  if (hello && hello->version == kProtocolVersion)
    return true;
  std::lock_guard lock(mutex_);
  failed_ = true;
  return false;
}

bool HelperClient::Alive() const {
  std::lock_guard lock(mutex_);
  return !failed_;
}

std::optional<OwnersReply> HelperClient::Owners() {
  std::optional<Reply> reply = Ask(OwnersRequest{});
  if (auto* owners = reply ? std::get_if<OwnersReply>(&*reply) : nullptr)
    return std::move(*owners);
  return std::nullopt;
}

std::optional<EndProcessResult> HelperClient::EndProcess(std::uint32_t pid, std::uint64_t startTime,
                                                         const std::string& programPath) {
  const std::optional<Reply> reply = Ask(EndProcessRequest{pid, startTime, programPath});
  if (const auto* result = reply ? std::get_if<EndResultReply>(&*reply) : nullptr)
    return result->result;
  return std::nullopt;
}

std::optional<CloseConnectionResult> HelperClient::CloseConnection(
    const CloseConnectionRequest& request) {
  const std::optional<Reply> reply = Ask(request);
  if (const auto* result = reply ? std::get_if<CloseResultReply>(&*reply) : nullptr)
    return result->result;
  return std::nullopt;
}

std::optional<Reply> HelperClient::Ask(const Request& request) {
  // The lock spans both the write and the read, so each reply is paired with the request that
  // asked for it.
  std::lock_guard lock(mutex_);
  if (failed_)
    return std::nullopt;
  std::optional<Reply> reply;
  if (WriteFully(socket_, EncodeRequest(request)))
    reply = ReadReply();
  // An error reply answers a request this program should not have sent: the request fails,
  // the conversation goes on.
  if (!reply)
    failed_ = true;
  return reply;
}

std::optional<Reply> HelperClient::ReadReply() {
  std::array<std::byte, kFrameHeaderSize> header{};
  if (ReadFully(socket_, header) < header.size())
    return std::nullopt;
  const std::uint32_t length = FrameBodyLength(header);
  // The length is checked against kMaxReplyBody before the body is allocated.
  if (length > kMaxReplyBody)
    return std::nullopt;
  std::vector<std::byte> body(length);
  if (ReadFully(socket_, body) < length)
    return std::nullopt;
  return DecodeReply(body);
}

std::string HelperProgramBeside(const std::string& ownProgramPath) {
  const std::filesystem::path dir = std::filesystem::path(ownProgramPath).parent_path();
  // For a program at /usr/bin/halvane, the installed place is /usr/libexec/halvane/halvane-helper,
  // and the place beside it is /usr/bin/halvane-helper.
  const std::string installed =
      (dir.parent_path() / "libexec" / "halvane" / "halvane-helper").string();
  if (IsExecutableFile(installed))
    return installed;
  const std::string beside = (dir / "halvane-helper").string();
  return IsExecutableFile(beside) ? beside : std::string();
}

std::vector<std::string> ElevatedHelperCommand(const std::string& helperPath) {
  for (const char* pkexec : {"/usr/bin/pkexec", "/bin/pkexec"})
    if (IsExecutableFile(pkexec))
      return {pkexec, helperPath};
  // With no pkexec the command is empty, which Spawn refuses.
  return {};
}

}  // namespace halvane
