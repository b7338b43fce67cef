// The helper program itself, started as the program starts it (without pkexec: the test's own
// rights stand in for those polkit gives).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/linux/helper_client.h"
#include "platform/linux/helper_environment.h"
#include "platform/linux/process_start_time.h"
#include "platform/linux/program_file.h"
#include "platform/linux/root_files.h"
#include "platform/linux/stream_io.h"
#include "platform_linux/listening_child.h"

namespace halvane {
namespace {

using namespace helper;
using namespace std::chrono_literals;
using test_support::ListeningChild;

const char* const kHelper = HALVANE_HELPER_PROGRAM;

// The helper as a child with a socket on its standard input and output, started with the
// environment and the extra open descriptor given.
class RawHelper {
 public:
  explicit RawHelper(const std::vector<std::string>& environment = {}, int leakedFd = -1) {
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    if (leakedFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, leakedFd, 7);
    std::vector<char*> env;
    for (const std::string& e : environment)
      env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(kHelper), nullptr};
    if (::posix_spawn(&pid_, kHelper, &actions, nullptr, argv, env.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    socket_ = ends[0];
  }
  ~RawHelper() {
    ::close(socket_);
    if (pid_ > 0 && !reaped_)
      Wait();
  }

  pid_t pid() const { return pid_; }
  void Write(const std::vector<std::byte>& bytes) const { WriteFully(socket_, bytes); }
  void CloseInput() const { ::shutdown(socket_, SHUT_WR); }
  std::optional<Reply> Ask(const Request& request) const {
    Write(EncodeRequest(request));
    std::array<std::byte, kFrameHeaderSize> header{};
    if (ReadFully(socket_, header) < header.size())
      return std::nullopt;
    std::vector<std::byte> body(FrameBodyLength(header));
    if (ReadFully(socket_, body) < body.size())
      return std::nullopt;
    return DecodeReply(body);
  }
  // The exit status; -1 when it did not end normally.
  int Wait() {
    int status = 0;
    reaped_ = ::waitpid(pid_, &status, 0) == pid_;
    return reaped_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int socket_ = -1;
  bool reaped_ = false;
};

std::string ProcFile(pid_t pid, const char* name) {
  return ReadFileBytes("/proc/" + std::to_string(pid) + "/" + name, 1 << 20);
}

std::vector<std::string> OpenDescriptors(pid_t pid) {
  std::vector<std::string> fds;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    fds.push_back(entry.path().filename().string());
  std::sort(fds.begin(), fds.end());
  return fds;
}

TEST(HelperProgramTest, RunsWithNothingItsCallerChose) {
  const int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(leaked, 0);
  RawHelper helper({"QT_PLUGIN_PATH=/tmp/plugins", "QT_QPA_GENERIC_PLUGINS=evil",
                    "LD_PRELOAD=/nonexistent/libevil.so", "XDG_CONFIG_HOME=/tmp/x",
                    "XDG_DATA_DIRS=/tmp/y", "HOME=/tmp/home", "PATH=/tmp/bin"},
                   leaked);
  ::close(leaked);
  ASSERT_GT(helper.pid(), 0);
  // Once it answers, it has set itself up.
  ASSERT_EQ(helper.Ask(HelloRequest{}), Reply(HelloReply{}));

  EXPECT_EQ(ProcFile(helper.pid(), "environ"), std::string(kHelperEnvironmentPath) + '\0');
  EXPECT_THAT(OpenDescriptors(helper.pid()), testing::ElementsAre("0", "1", "2"));
  EXPECT_EQ(ReadLinkTarget("/proc/" + std::to_string(helper.pid()) + "/fd/2"), "/dev/null");
  EXPECT_EQ(ReadLinkTarget("/proc/" + std::to_string(helper.pid()) + "/cwd"), "/");
  EXPECT_THAT(ProcFile(helper.pid(), "status"), testing::HasSubstr("Umask:\t0077"));
  helper.CloseInput();
  EXPECT_EQ(helper.Wait(), 0);
}

TEST(HelperProgramTest, ReportsTheOwnerOfASocket) {
  ListeningChild child;
  ASSERT_NE(child.port(), 0);
  RawHelper helper;
  ASSERT_EQ(helper.Ask(HelloRequest{}), Reply(HelloReply{}));
  const std::optional<Reply> reply = helper.Ask(OwnersRequest{});
  ASSERT_TRUE(reply);
  const auto* owners = std::get_if<OwnersReply>(&*reply);
  ASSERT_TRUE(owners);
  const auto owned = std::find_if(owners->sockets.begin(), owners->sockets.end(),
                                  [&](const SocketOwner& s) { return s.pid == child.pid(); });
  ASSERT_NE(owned, owners->sockets.end());
  const auto facts = std::find_if(owners->processes.begin(), owners->processes.end(),
                                  [&](const ProcessFacts& p) { return p.pid == child.pid(); });
  ASSERT_NE(facts, owners->processes.end());
  EXPECT_EQ(facts->programPath, OwnProgramFilePath());
  EXPECT_EQ(facts->imageName, std::filesystem::path(OwnProgramFilePath()).filename().string());
  EXPECT_EQ(facts->startTime, ReadProcessStartTime("/", child.pid()).value_or(0));
}

TEST(HelperProgramTest, EndsOnlyTheProcessThatStartedAtTheGivenTime) {
  ListeningChild child;
  ASSERT_NE(child.port(), 0);
  const std::uint64_t started = ReadProcessStartTime("/", child.pid()).value_or(0);
  RawHelper helper;
  ASSERT_EQ(helper.Ask(HelloRequest{}), Reply(HelloReply{}));

  EXPECT_EQ(helper.Ask(EndProcessRequest{child.pid(), started + 1, OwnProgramFilePath()}),
            Reply(EndResultReply{EndProcessResult::kProgramChanged}));
  EXPECT_EQ(helper.Ask(EndProcessRequest{child.pid(), started, "/usr/bin/other"}),
            Reply(EndResultReply{EndProcessResult::kProgramChanged}));
  EXPECT_EQ(helper.Ask(EndProcessRequest{1, 1, "/sbin/init"}),
            Reply(ErrorReply{HelperError::kBadValue}));
  EXPECT_FALSE(child.HasEnded());

  EXPECT_EQ(helper.Ask(EndProcessRequest{child.pid(), started, OwnProgramFilePath()}),
            Reply(EndResultReply{EndProcessResult::kEnded}));
  EXPECT_TRUE(child.HasEnded());
}

TEST(HelperProgramTest, ABrokenFrameEndsItCleanly) {
  const std::vector<std::pair<const char*, std::vector<std::byte>>> cases = {
      {"half a header", {std::byte{4}, std::byte{0}}},
      {"a body cut short", {std::byte{8}, std::byte{0}, std::byte{0}, std::byte{0}, std::byte{2}}},
      {"an oversized frame",
       {std::byte{0xff}, std::byte{0xff}, std::byte{0xff}, std::byte{0x7f}, std::byte{2}}},
  };
  for (const auto& [what, bytes] : cases) {
    RawHelper helper;
    ASSERT_EQ(helper.Ask(HelloRequest{}), Reply(HelloReply{})) << what;
    helper.Write(bytes);
    helper.CloseInput();
    EXPECT_EQ(helper.Wait(), 1) << what;
  }
  RawHelper quiet;
  quiet.CloseInput();
  EXPECT_EQ(quiet.Wait(), 0);
}

TEST(HelperClientTest, TalksToTheHelperAndFailsForGoodWhenItEnds) {
  std::unique_ptr<HelperClient> client = HelperClient::Spawn({kHelper});
  ASSERT_TRUE(client);
  ASSERT_TRUE(client->Greet());
  const std::optional<OwnersReply> owners = client->Owners();
  ASSERT_TRUE(owners);
  EXPECT_FALSE(owners->sockets.empty());
  // A request the helper refuses fails alone.
  EXPECT_FALSE(client->EndProcess(1, 1, "/sbin/init"));
  EXPECT_TRUE(client->Alive());

  client->Abandon();
  EXPECT_FALSE(client->Owners());
  EXPECT_FALSE(client->Alive());
}

TEST(HelperClientTest, AProgramThatDoesNotSpeakTheProtocolIsNoHelper) {
  for (const std::vector<std::string>& command :
       std::vector<std::vector<std::string>>{{"/bin/true"}, {"/bin/cat"}, {"/nonexistent"}}) {
    std::unique_ptr<HelperClient> client = HelperClient::Spawn(command);
    EXPECT_FALSE(client && client->Greet()) << command[0];
  }
}

}  // namespace
}  // namespace halvane
