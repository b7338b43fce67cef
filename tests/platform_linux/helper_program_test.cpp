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
#include "platform/linux/helper_confinement.h"
#include "platform/linux/helper_environment.h"
#include "platform/linux/helper_location.h"
#include "platform/linux/privileged_access.h"
#include "platform/linux/process_start_time.h"
#include "platform/linux/program_file.h"
#include "platform/linux/root_files.h"
#include "platform/linux/stream_io.h"
#include "platform_linux/listening_child.h"
#include "platform_linux/without_root.h"

namespace halvane {
namespace {

using namespace helper;
using namespace std::chrono_literals;
using test_support::ListeningChild;

// Paths of the two helper builds, given to the test by the build.
const char* const kHelper = HALVANE_HELPER_PROGRAM;
const char* const kShortIdleHelper = HALVANE_SHORT_IDLE_HELPER;

// The helper as a child with a socket on its standard input and output, started with the
// environment and the extra open descriptor given.
class RawHelper {
 public:
  // The socket pair is made close-on-exec, so the helper keeps only the descriptors dup2 places at
  // 0, 1 and, when given, 7. Descriptor 2 stays whatever the test has, so any change there is the
  // helper's own.
  explicit RawHelper(const std::vector<std::string>& environment = {}, int leakedFd = -1,
                     const char* program = kHelper) {
    int ends[2];
    // On failure pid_ and socket_ stay -1 and every later call fails quietly.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
      return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 0);
    posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
    // Places the extra descriptor at 7, so the helper starts with one open descriptor it never
    // asked for.
    if (leakedFd >= 0)
      posix_spawn_file_actions_adddup2(&actions, leakedFd, 7);
    // Only the strings in environment reach the helper, with a null ending the list. posix_spawn
    // reads them while environment is still alive.
    std::vector<char*> env;
    for (const std::string& e : environment)
      env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    // A failed spawn leaves pid_ at -1. Ask then reads end of stream, because the child's end is
    // closed below.
    if (::posix_spawn(&pid_, program, &actions, nullptr, argv, env.data()) != 0)
      pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[1]);
    socket_ = ends[0];
  }
  // The socket is closed before waiting, so the helper sees its input end and exits; otherwise
  // Wait could block for good.
  ~RawHelper() {
    ::close(socket_);
    if (pid_ > 0 && !reaped_)
      Wait();
  }

  pid_t pid() const { return pid_; }
  void Write(const std::vector<std::byte>& bytes) const { WriteFully(socket_, bytes); }
  void CloseInput() const { ::shutdown(socket_, SHUT_WR); }
  // Sends one framed request, then reads the fixed-size header and a body of the length it names.
  // A short read at either step gives nullopt.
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
    // reaped_ keeps the destructor from waiting a second time. A helper ended by a signal also
    // gives -1.
    reaped_ = ::waitpid(pid_, &status, 0) == pid_;
    return reaped_ && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  pid_t pid_ = -1;
  int socket_ = -1;
  bool reaped_ = false;
};

std::string ProcFile(pid_t pid, const char* name) {
  // Reads at most 1 MiB (1 << 20 bytes) of the file.
  return ReadFileBytes("/proc/" + std::to_string(pid) + "/" + name, 1 << 20);
}

// Lists the names of the helper's open descriptors from /proc, sorted as strings.
std::vector<std::string> OpenDescriptors(pid_t pid) {
  std::vector<std::string> fds;
  for (const auto& entry :
       std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
    fds.push_back(entry.path().filename().string());
  std::sort(fds.begin(), fds.end());
  return fds;
}

TEST(HelperProgramTest, RunsWithNothingItsCallerChose) {
  // This descriptor reaches the helper as 7. The test's own copy is closed right after the spawn.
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

  // The whole environment must be exactly one entry, kHelperEnvironmentPath followed by its
  // terminating NUL, so none of the variables passed in survived.
  EXPECT_EQ(ProcFile(helper.pid(), "environ"), std::string(kHelperEnvironmentPath) + '\0');
  // Beside its standard streams, only what it opened itself: the owner iterator's BPF objects.
  const std::vector<std::string> fds = OpenDescriptors(helper.pid());
  ASSERT_GE(fds.size(), 3u);
  EXPECT_THAT(std::vector<std::string>(fds.begin(), fds.begin() + 3),
              testing::ElementsAre("0", "1", "2"));
  // Every descriptor past the first three must be an anonymous BPF or BTF object, so descriptor 7
  // must be gone.
  for (std::size_t i = 3; i < fds.size(); ++i)
    EXPECT_THAT(ReadLinkTarget("/proc/" + std::to_string(helper.pid()) + "/fd/" + fds[i]),
                testing::AnyOf(testing::StartsWith("anon_inode:bpf"),
                               testing::StartsWith("anon_inode:btf")))
        << fds[i];
  EXPECT_EQ(ReadLinkTarget("/proc/" + std::to_string(helper.pid()) + "/fd/2"), "/dev/null");
  EXPECT_EQ(ReadLinkTarget("/proc/" + std::to_string(helper.pid()) + "/cwd"), "/");
  // The helper must have moved to / and set its own umask.
  EXPECT_THAT(ProcFile(helper.pid(), "status"), testing::HasSubstr("Umask:\t0077"));
  // Shutting the write half is how the helper is told to finish; a clean end of input gives exit
  // code 0.
  helper.CloseInput();
  EXPECT_EQ(helper.Wait(), 0);
}

// A field of /proc/PID/status, e.g. "CapEff".
std::string StatusField(pid_t pid, const std::string& name) {
  const std::string status = ProcFile(pid, "status");
  // The search starts at a newline, so the field must begin a line. The first line of the file can
  // never match, and an absent field gives an empty string.
  const std::size_t at = status.find("\n" + name + ":\t");
  if (at == std::string::npos)
    return {};
  // Skips the newline, the name, the colon and the tab. For "\nCapEff:\t" that is 1 + 6 + 2 = 9
  // characters after at.
  const std::size_t from = at + name.size() + 3;
  return status.substr(from, status.find('\n', from) - from);
}

TEST(HelperProgramTest, RunsWithOnlyTheRightsItUsesAndAFilter) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root: the helper keeps a part of root's capabilities";
  RawHelper helper;
  ASSERT_EQ(helper.Ask(HelloRequest{}), Reply(HelloReply{}));
  // The capability fields are hexadecimal.
  const std::uint64_t effective = std::stoull(StatusField(helper.pid(), "CapEff"), nullptr, 16);
  // With or without the owner iterator, as this kernel allows.
  EXPECT_TRUE(effective == HelperCapabilityMask(false) || effective == HelperCapabilityMask(true))
      << std::hex << effective;
  // Permitted and bounding must hold the same bits as effective, inheritable and ambient must be
  // empty, and Seccomp 2 is the filter mode.
  EXPECT_EQ(StatusField(helper.pid(), "CapPrm"), StatusField(helper.pid(), "CapEff"));
  EXPECT_EQ(StatusField(helper.pid(), "CapBnd"), StatusField(helper.pid(), "CapEff"));
  EXPECT_EQ(StatusField(helper.pid(), "CapInh"), "0000000000000000");
  EXPECT_EQ(StatusField(helper.pid(), "CapAmb"), "0000000000000000");
  EXPECT_EQ(StatusField(helper.pid(), "NoNewPrivs"), "1");
  EXPECT_EQ(StatusField(helper.pid(), "Seccomp"), "2");
  // Its work goes on under the filter.
  const std::optional<Reply> owners = helper.Ask(OwnersRequest{});
  ASSERT_TRUE(owners);
  EXPECT_TRUE(std::holds_alternative<OwnersReply>(*owners));
  // kMaxPid passes validation, but no process holds it, so the lookup under the filter must report
  // kNoSuchProcess rather than kill the helper.
  EXPECT_EQ(helper.Ask(EndProcessRequest{kMaxPid, 1, "/nonexistent"}),
            Reply(EndResultReply{EndProcessResult::kNoSuchProcess}));
  helper.CloseInput();
  EXPECT_EQ(helper.Wait(), 0);
}

TEST(HelperProgramTest, ScansProcUnderItsFilterWithoutRights) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to run the helper as the account nobody";
  // Without rights there is no BPF iterator: the /proc scan and its threads run instead.
  const std::optional<std::string> said = test_support::RunWithoutRoot([] {
    RawHelper helper;
    // Each step adds a word, so one string comparison in the parent checks the whole run.
    std::string result = helper.Ask(HelloRequest{}) == Reply(HelloReply{}) ? "hello" : "none";
    // A second round shows the helper still answers after its first scan.
    for (int round = 0; round < 2; ++round) {
      const std::optional<Reply> owners = helper.Ask(OwnersRequest{});
      result += owners && std::holds_alternative<OwnersReply>(*owners) ? " owners" : " none";
    }
    helper.CloseInput();
    return result + " exit " + std::to_string(helper.Wait());
  });
  EXPECT_EQ(said, "hello owners owners exit 0");
}

TEST(HelperProgramTest, RefusesToRunWhereOthersCouldReplaceIt) {
  if (::geteuid() != 0)
    GTEST_SKIP() << "needs root to make a root-owned folder";
  char name[] = "/tmp/halvane-unsafe.XXXXXX";
  ASSERT_TRUE(::mkdtemp(name));
  // Here root owns the folder, so only its mode decides the outcome.
  const std::filesystem::path folder = std::filesystem::canonical(name);
  const std::filesystem::path copy = folder / "halvane-helper";
  // The helper checks where its own file lies, so a copy in this folder is what gets judged.
  std::filesystem::copy_file(kHelper, copy);
  // 0755 must be accepted; 0775 lets the group write and must be refused.
  for (const mode_t folderMode : {0755, 0775}) {
    ::chmod(folder.c_str(), folderMode);
    int errors[2];
    ASSERT_EQ(::pipe(errors), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard error goes into the pipe to catch the refusal message.
    posix_spawn_file_actions_adddup2(&actions, errors[1], 2);
    // With /dev/null as input, the helper that is allowed to run sees end of input at once and
    // exits 0.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    char* argv[] = {const_cast<char*>(copy.c_str()), nullptr};
    char* env[] = {nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, copy.c_str(), &actions, nullptr, argv, env), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(errors[1]);
    std::string said(256, '\0');
    // A single read of at most 256 bytes. A failed read, which gives -1, leaves an empty string.
    said.resize(std::max<ssize_t>(0, ::read(errors[0], said.data(), said.size())));
    ::close(errors[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    if (folderMode == 0755) {
      EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    } else {
      EXPECT_EQ(WEXITSTATUS(status), kUnsafeLocationExit);
      EXPECT_THAT(said, testing::HasSubstr("writable by a group or other accounts"));
    }
  }
  std::filesystem::remove_all(folder);
}

TEST(HelperProgramTest, ReportsTheOwnerOfASocket) {
  // A child with a listening socket. Port 0 would mean it is not listening.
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
  // The child runs this test's own program file, so its path and image name must match the file
  // this process runs.
  EXPECT_EQ(facts->programPath, OwnProgramFilePath());
  EXPECT_EQ(facts->imageName, std::filesystem::path(OwnProgramFilePath()).filename().string());
  // The start time is read from "/" the same way, and must match what the helper reports.
  EXPECT_EQ(facts->startTime, ReadProcessStartTime("/", child.pid()).value_or(0));
}

TEST(HelperProgramTest, EndsOnlyTheProcessThatStartedAtTheGivenTime) {
  ListeningChild child;
  ASSERT_NE(child.port(), 0);
  const std::uint64_t started = ReadProcessStartTime("/", child.pid()).value_or(0);
  RawHelper helper;
  ASSERT_EQ(helper.Ask(HelloRequest{}), Reply(HelloReply{}));

  // A start time one past the real one and a different program path must each leave the child
  // alone with kProgramChanged. Pid 1 is refused as a bad value before any lookup.
  EXPECT_EQ(helper.Ask(EndProcessRequest{child.pid(), started + 1, OwnProgramFilePath()}),
            Reply(EndResultReply{EndProcessResult::kProgramChanged}));
  EXPECT_EQ(helper.Ask(EndProcessRequest{child.pid(), started, "/usr/bin/other"}),
            Reply(EndResultReply{EndProcessResult::kProgramChanged}));
  EXPECT_EQ(helper.Ask(EndProcessRequest{1, 1, "/sbin/init"}),
            Reply(ErrorReply{HelperError::kBadValue}));
  // None of the three refused requests may have ended the child.
  EXPECT_FALSE(child.HasEnded());

  EXPECT_EQ(helper.Ask(EndProcessRequest{child.pid(), started, OwnProgramFilePath()}),
            Reply(EndResultReply{EndProcessResult::kEnded}));
  EXPECT_TRUE(child.HasEnded());
}

TEST(HelperProgramTest, ABrokenFrameEndsItCleanly) {
  // Frame lengths are little-endian. {4, 0} is half of the four-byte header, {8, 0, 0, 0, 2} names
  // eight body bytes but sends one, and {ff, ff, ff, 7f} names 2147483647 bytes.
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
    // A broken frame ends the helper with exit code 1, while input that simply ends gives 0, as
    // the quiet helper shows.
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
  // The reply must list at least one socket.
  EXPECT_FALSE(owners->sockets.empty());
  // A request the helper refuses fails alone.
  EXPECT_FALSE(client->EndProcess(1, 1, "/sbin/init"));
  EXPECT_TRUE(client->Alive());

  // After Abandon, every request fails and Alive stays false.
  client->Abandon();
  EXPECT_FALSE(client->Owners());
  EXPECT_FALSE(client->Alive());
}

TEST(PrivilegedAccessTest, AHelperThatEndedAfterItsIdleTimeIsStartedAgain) {
  std::unique_ptr<HelperClient> client = HelperClient::Spawn({kShortIdleHelper});
  ASSERT_TRUE(client && client->Greet());
  PrivilegedAccess access;
  // The command given with the client is the one used to start a helper again once the first has
  // ended.
  access.Attach(std::move(client), {kShortIdleHelper});
  ASSERT_TRUE(access.ReadOwners());
  for (int round = 0; round < 2; ++round) {
    // Each round waits a second for the helper to end on its idle time, so ReadOwners must start a
    // new one.
    std::this_thread::sleep_for(1s);
    EXPECT_TRUE(access.Available()) << round;
    EXPECT_TRUE(access.ReadOwners()) << round;
  }
}

TEST(PrivilegedAccessTest, AStartTheUserDeclinesIsNotTriedAgain) {
  char name[] = "/tmp/halvane-starts.XXXXXX";
  // Each start of the given command appends a line to this file, which counts how many starts were
  // tried.
  const int fd = ::mkstemp(name);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::unique_ptr<HelperClient> client = HelperClient::Spawn({kShortIdleHelper});
  ASSERT_TRUE(client && client->Greet());
  PrivilegedAccess access;
  // Stands in for pkexec when polkit says no: notes that it ran, and ends without a word.
  access.Attach(std::move(client), {"/bin/sh", "-c", "echo started >>\"$0\"", name});
  std::this_thread::sleep_for(1s);
  EXPECT_FALSE(access.ReadOwners());
  EXPECT_FALSE(access.ReadOwners());
  EXPECT_FALSE(access.EndProcess(kMaxPid, "/x", 1));
  EXPECT_FALSE(access.Available());
  // Exactly one line: two ReadOwners and one EndProcess after the declined start tried no further
  // start.
  EXPECT_EQ(ReadFileBytes(name, 1024), "started\n");
  ::unlink(name);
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
