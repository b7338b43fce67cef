/*
 * Drives RemoteLinkCore with a fake process and a fake window to check how a remote stream link
 * starts, reads its output, reports its state and ends. The fake process records program calls and
 * kills, and it queues RunLater tasks instead of running them. The fake window records each state
 * note and counts refreshes. Output feeds bytes, waits until the link has read them, then runs the
 * queued tasks, so window notes appear only after that last step. RemoteRows receives the stream,
 * and an environment lookup supplies the ssh program's path.
 */
#include "app/remote_link_core.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "app/remote_rows.h"
#include "stream/stream_messages.h"
#include "support/remote_stream.h"

namespace halvane {
namespace {

class FakeProcess : public ILinkProcess {
 public:
  void Start(const ProgramCall& call) override {
    calls.push_back(call);
    running = true;
  }
  void Kill() override {
    ++kills;
    running = false;
  }
  bool Running() const override { return running; }
  // The delay is ignored; the task waits for RunLaterTasks.
  void RunLater(int, std::function<void()> task) override { later.push_back(std::move(task)); }
  // Runs what was asked for later, and what that asks for, until nothing is left.
  void RunLaterTasks() {
    while (!later.empty()) {
      std::vector<std::function<void()>> tasks = std::move(later);
      // A moved-from vector is valid but unspecified, so it is cleared before tasks queue new work
      // into it.
      later.clear();
      for (std::function<void()>& task : tasks)
        task();
    }
  }

  std::vector<ProgramCall> calls;
  int kills = 0;
  bool running = false;
  std::vector<std::function<void()>> later;
};

struct Note {
  LinkState state;
  std::string detail;
  bool operator==(const Note&) const = default;
};

class FakeWindow : public ILinkWindow {
 public:
  void LinkChanged(LinkState state, const std::string& detail) override {
    notes.push_back({state, detail});
    // Records how many refreshes had been seen when the Lost note came, for the ordering test.
    if (state == LinkState::Lost)
      refreshesBeforeLost = refreshes;
  }
  void StreamRefreshed() override { ++refreshes; }
  std::uint64_t MaxRefreshRows() const override { return maxRows; }

  std::vector<Note> notes;
  int refreshes = 0;
  int refreshesBeforeLost = -1;
  // Starts at the stream's limit; the hostile stream tests lower it.
  std::uint64_t maxRows = StreamLimits().maxRefreshRows;
};

class RemoteLinkCoreTest : public ::testing::Test {
 protected:
  // Hands the bytes to the link and waits until its feed read them and the window heard.
  void Output(std::string_view bytes) {
    link.OutputCame(bytes);
    link.WaitUntilRead();
    process.RunLaterTasks();
  }

  RemoteRows rows;
  FakeProcess process;
  FakeWindow window;
  // The lookup finds the ssh program under kSshProgramVariable; any other name gives nullopt.
  std::map<std::string, std::string> environment{{kSshProgramVariable, "/opt/fake/ssh"}};
  RemoteLinkCore link{"admin@web-3", rows, process, window,
                      [this](const char* name) -> std::optional<std::string> {
                        const auto found = environment.find(name);
                        if (found == environment.end())
                          return std::nullopt;
                        return found->second;
                      }};
};

TEST_F(RemoteLinkCoreTest, StartsTheCallOnceAndSaysConnectingThenStreaming) {
  link.Start();
  link.Start();  // one runs already
  ASSERT_EQ(process.calls.size(), 1u);
  EXPECT_EQ(process.calls[0].program, "/opt/fake/ssh");
  // The environment's program, with the destination and the remote command as they are.
  const std::vector<std::string>& arguments = process.calls[0].arguments;
  ASSERT_GE(arguments.size(), 3u);
  // The destination and remote command end the arguments after --, so the destination cannot be
  // taken as an option.
  EXPECT_EQ(std::vector<std::string>(arguments.end() - 3, arguments.end()),
            (std::vector<std::string>{"--", "admin@web-3", "halvane-cli --stream"}));
  const std::string stream = test_support::StreamListeningOn({22});
  // Five bytes do not complete a refresh, so the window hears nothing until the rest comes.
  Output(stream.substr(0, 5));
  EXPECT_EQ(window.refreshes, 0);
  Output(stream.substr(5));
  EXPECT_EQ(window.refreshes, 1);
  EXPECT_EQ(window.notes,
            (std::vector<Note>{{LinkState::Connecting, ""}, {LinkState::Streaming, ""}}));
}

TEST_F(RemoteLinkCoreTest, ANewerProtocolIsRefusedTheProgramEndedAndItsEndNotReported) {
  link.Start();
  Output(R"({"type":"header","protocol":99,"host":"h","system":"s","halvane":"9"})"
         "\n");
  // Three notes, the third being Refused, whose detail carries the reader's newer-protocol text
  // for 99.
  ASSERT_EQ(window.notes.size(), 3u);
  EXPECT_EQ(window.notes[2].state, LinkState::Refused);
  EXPECT_NE(window.notes[2].detail.find(stream_messages::NewerProtocol(99)), std::string::npos);
  EXPECT_EQ(process.kills, 1);
  // Once the link has refused, later bytes and the program's end add no note and no refresh.
  Output(test_support::StreamListeningOn({22}));
  link.Ended();
  EXPECT_EQ(window.notes.size(), 3u);
  EXPECT_EQ(window.refreshes, 0);
  // Reconnecting reads a new stream.
  link.Start();
  Output(test_support::StreamListeningOn({22}));
  EXPECT_EQ(window.refreshes, 1);
}

// Hostile streams: each ends the link with the reader's reason, the program ended.
struct HostileCase {
  const char* name;
  std::string (*stream)();
  std::string reason;
};

constexpr std::uint64_t kSmallRowLimit = 1000;

// Keeps only the header line of a valid stream, then adds 100 snapshot lines of 50 rows each, all
// marked more. The refresh never completes while its 5000 rows pass the 1000-row limit.
std::string EndlessSnapshot() {
  std::string stream = test_support::StreamListeningOn({});
  stream = stream.substr(0, stream.find('\n') + 1);
  for (int line = 0; line < 100; ++line) {
    stream += R"({"type":"snapshot","refresh":0,"rows":[)";
    for (int n = 0; n < 50; ++n)
      stream += (n ? "," : "") + std::string(R"({"Protocol":"TCP","LocalPort":")") +
                std::to_string(line * 50 + n) + R"(","Occurrence":0})";
    stream += R"(],"more":true})"
              "\n";
  }
  return stream;
}

// A valid stream followed by exactly maxJunkLines junk lines, which is enough for the link to
// refuse.
std::string JunkFlood() {
  std::string stream = test_support::StreamListeningOn({22});
  for (std::uint64_t n = 0; n < StreamLimits().maxJunkLines; ++n)
    stream += "junk\n";
  return stream;
}

class HostileStream : public RemoteLinkCoreTest,
                      public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileStream, EndsTheLinkWithTheReason) {
  window.maxRows = kSmallRowLimit;  // as the settings file may choose
  link.Start();
  Output(GetParam().stream());
  ASSERT_EQ(window.notes.back().state, LinkState::Refused);
  EXPECT_NE(window.notes.back().detail.find(GetParam().reason), std::string::npos)
      << window.notes.back().detail;
  // Refusing kills the program once and leaves it not running.
  EXPECT_EQ(process.kills, 1);
  EXPECT_FALSE(process.running);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, HostileStream,
    ::testing::Values(HostileCase{"EndlessSnapshot", EndlessSnapshot,
                                  stream_messages::TooManyRows(kSmallRowLimit)},
                      HostileCase{"JunkFlood", JunkFlood,
                                  stream_messages::TooMuchJunk(StreamLimits().maxJunkLines)}),
    [](const ::testing::TestParamInfo<HostileCase>& test) { return test.param.name; });

struct EndCase {
  const char* name;
  std::vector<std::string> errors;  // as they came, in pieces
  const char* detail;               // of the note that the link was lost
};

class LinkEnd : public ::testing::TestWithParam<EndCase> {};

// The error output arrives in pieces through ErrorsCame. Ended then reports Lost with the last
// non-empty line, without its line end.
TEST_P(LinkEnd, SaysTheLinkWasLostWithTheLastLineOfTheErrorOutput) {
  RemoteRows rows;
  FakeProcess process;
  FakeWindow window;
  RemoteLinkCore link("web-3", rows, process, window,
                      [](const char*) { return std::optional<std::string>(); });
  link.Start();
  for (const std::string& piece : GetParam().errors)
    link.ErrorsCame(piece);
  link.Ended();
  EXPECT_EQ(window.notes.back(), (Note{LinkState::Lost, GetParam().detail}));
}

// The two pieces join into Permission denied (publickey). after the Warning line, and trailing
// blank lines are skipped. ESC shows as \x1b, and after 10000 x characters only last words remain.
INSTANTIATE_TEST_SUITE_P(
    Errors, LinkEnd,
    ::testing::Values(EndCase{"Silent", {}, ""},
                      EndCase{"OneLine", {"Connection refused\n"}, "Connection refused"},
                      EndCase{"LastOfSeveralInPieces",
                              {"Warning: added\r\nPermission de", "nied (publickey).\r\n\r\n"},
                              "Permission denied (publickey)."},
                      EndCase{"ControlCharactersEscaped", {"bad\x1b[31mred\n"}, "bad\\x1b[31mred"},
                      EndCase{"OnlyTheEndOfAFlood",
                              {std::string(10000, 'x') + "\n", "last words\n"},
                              "last words"}),
    [](const ::testing::TestParamInfo<EndCase>& test) { return test.param.name; });

// A start failure reports Lost, with the system's text as the detail.
TEST_F(RemoteLinkCoreTest, AProgramThatCannotStartIsALostLinkWithTheReason) {
  link.Start();
  link.FailedToStart("No such file or directory");
  EXPECT_EQ(window.notes.back(), (Note{LinkState::Lost, "No such file or directory"}));
}

// ssh may end before the feed read what it sent last: the window hears of that refresh first,
// so the rows it shows when the link is lost are the last ones the host sent.
TEST_F(RemoteLinkCoreTest, AnEndRightAfterTheLastBytesSaysLostOnceTheyWereRead) {
  // Ended is called before WaitUntilRead, so the link has not surely read the bytes when the
  // program ends.
  link.Start();
  link.OutputCame(test_support::StreamListeningOn({22}));
  link.Ended();
  link.WaitUntilRead();
  process.RunLaterTasks();
  // The window had seen one refresh when Lost arrived.
  EXPECT_EQ(window.refreshesBeforeLost, 1);
  EXPECT_EQ(window.notes.back(), (Note{LinkState::Lost, ""}));
  EXPECT_EQ(window.notes.size(), 3u);  // connecting, streaming, lost
}

// Stop kills the program, and the Ended that follows gives no Lost note.
TEST_F(RemoteLinkCoreTest, StoppingEndsTheProgramSayingNothing) {
  link.Start();
  link.Stop();
  EXPECT_EQ(process.kills, 1);
  link.Ended();
  EXPECT_EQ(window.notes, (std::vector<Note>{{LinkState::Connecting, ""}}));
}

}  // namespace
}  // namespace halvane
