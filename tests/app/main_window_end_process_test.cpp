/*
 * Tests ending the focused row's process through RowCommand::EndProcess. A row without a program
 * file gets the message that a system process cannot be ended. A program under one of the
 * upper-cased system directories is ended only after a Yes to a question whose default is No, and
 * any other program is ended at once. Ending is refused when the PID now runs another program or
 * one with another start time. After a successful end, the refresh listed in kRefresh follows, and
 * the endpoints removed through onEnded vanish with their row. IsSystemProgram's matching is also
 * tested on its own.
 */
#include "app/system_program.h"
#include "main_window_fixture.h"

namespace halvane {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The question as the fake logs it, with its icon and default flags.
constexpr const char* kAskEndSystem =
    "Ask 这是系统进程，结束该进程可能引起系统无法运行，仍要结束? icon=1 defaultNo=1";
constexpr const char* kCannotEnd = "Message 无法结束进程!";

// The log of the refresh that follows a successful end, without the auto refresh.
const std::vector<std::string> kRefresh = {"RefreshEnabled 0", "tcp table",  "udp table",
                                           "NetCount 3",       "AppCount 2", "ViewChanged",
                                           "RefreshEnabled 1", "FocusView"};

// first is taken by value, so the caller's vector is left as it was while second is appended.
std::vector<std::string> Then(std::vector<std::string> first,
                              const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class EndProcessTest : public FormTest {
 protected:
  // The command, then the merge of the refresh it asked for, if any.
  void EndProcess() {
    Form().HandleEvent([&] { Form().OnRowCommand(RowCommand::EndProcess); });
    RunPosted();
  }

  // Ending a process takes its endpoints from the tables, as the system does.
  void RemoveEndpointsOf(std::uint32_t pid) {
    auto& tcp = services.tables.rows.tcp;
    // Erase-remove drops every endpoint of the PID, in both tables.
    tcp.erase(std::remove_if(tcp.begin(), tcp.end(), [&](const auto& r) { return r.pid == pid; }),
              tcp.end());
    auto& udp = services.tables.rows.udp;
    udp.erase(std::remove_if(udp.begin(), udp.end(), [&](const auto& r) { return r.pid == pid; }),
              udp.end());
  }
};

TEST_F(EndProcessTest, ARowWithoutAProgramFileIsASystemProcessThatCannotBeEnded) {
  FocusOn("System");
  EndProcess();
  // Only the message is logged; no Terminate call is made.
  EXPECT_THAT(log, ElementsAre("Message 系统进程，不能结束。"));
  EXPECT_THAT(services.ended, IsEmpty());
}

TEST_F(EndProcessTest, AnOrdinaryProgramEndsWithoutAQuestionAndTheListRefreshesAtOnce) {
  WithoutHighlight();
  FocusOn("firefox");
  // onEnded runs when the fake ends a process; removing its endpoints lets the following refresh
  // drop the row.
  services.onEnded = [&](std::uint32_t pid) { RemoveEndpointsOf(pid); };

  EndProcess();

  // Terminate, then the refresh, with counts down to 3 connections and 2 programs.
  EXPECT_THAT(log, ElementsAreArray(Then({"Terminate 1400 /usr/lib/firefox/firefox"}, kRefresh)));
  EXPECT_EQ(RowOf("firefox"), nullptr);
}

TEST_F(EndProcessTest, ASystemProgramIsEndedOnlyAfterYes) {
  WithoutHighlight();
  FocusOn("sshd");
  surface.answerYes = true;
  services.onEnded = [&](std::uint32_t pid) { RemoveEndpointsOf(pid); };

  EndProcess();

  EXPECT_THAT(log,
              ElementsAreArray(Then({kAskEndSystem, "Terminate 1200 /usr/sbin/sshd"}, kRefresh)));
  EXPECT_EQ(RowOf("sshd"), nullptr);
}

TEST_F(EndProcessTest, NoToTheQuestionEndsNothingAndDoesNotRefresh) {
  FocusOn("sshd");
  surface.answerYes = false;

  EndProcess();

  // Only the question is logged: no Terminate and no refresh.
  EXPECT_THAT(log, ElementsAre(kAskEndSystem));
  EXPECT_THAT(services.ended, IsEmpty());
}

TEST_F(EndProcessTest, AProcessThatCannotBeReachedGivesTheMessageAndNoRefresh) {
  const std::pair<TerminateResult, const char*> cases[] = {
      {TerminateResult::CannotEnd, kCannotEnd},
      {TerminateResult::NotAllowed, "Message 管理员未允许结束此进程。"},
  };
  for (const auto& [result, message] : cases) {
    log.clear();
    FocusOn("firefox");
    services.terminateResult = result;

    EndProcess();

    // Both failures log Terminate and then their message, with no refresh after.
    EXPECT_THAT(log, ElementsAre("Terminate 1400 /usr/lib/firefox/firefox", message)) << message;
  }
}

TEST_F(EndProcessTest, APidNowRunningAnotherProgramIsLeftAlone) {
  FocusOn("firefox");
  // runningPrograms gives the program each PID runs now; a path other than the row's is refused
  // with the cannot-end message.
  services.runningPrograms = {{1400, "/usr/bin/some-other-program"}};

  EndProcess();

  EXPECT_THAT(log, ElementsAre("Terminate 1400 /usr/lib/firefox/firefox", kCannotEnd));
  EXPECT_THAT(services.ended, IsEmpty());
}

// The PID went to a new run of the same program after the row was read: the row's start time
// tells them apart.
TEST_F(EndProcessTest, ANewRunOfTheSameProgramUnderThePidIsLeftAlone) {
  // The row is read with start time 5000. A process running under the PID since 7000 is refused,
  // and the same 5000 is ended.
  services.identity.startTimes = {{1400, 5000}};
  FocusOn("firefox");
  services.runningPrograms = {{1400, "/usr/lib/firefox/firefox"}};
  services.runningStartTimes = {{1400, 7000}};

  EndProcess();

  EXPECT_THAT(log, ElementsAre("Terminate 1400 /usr/lib/firefox/firefox", kCannotEnd));
  EXPECT_THAT(services.ended, IsEmpty());

  services.runningStartTimes = {{1400, 5000}};
  EndProcess();
  EXPECT_THAT(services.ended, ElementsAre(1400u));
}

TEST_F(EndProcessTest, TheRowFreedByATimerRefreshWhileAskingIsNotReadAgain) {
  FocusOn("sshd");
  surface.answerYes = true;
  // The hook runs while the question is open, standing in for events that arrive during its
  // message loop.
  surface.whileAsking = [&] {
    RemoveEndpointsOf(1200);  // sshd went on its own; the tick's refresh frees its row
    Form().OnRefreshTimer();
    RunPosted();  // the question's own message loop merges the tick's read
  };
  services.runningPrograms = {{1200, "/usr/sbin/sshd"}};

  EndProcess();

  // The PID and path were taken before the question.
  EXPECT_THAT(services.ended, ElementsAre(1200u));
  EXPECT_EQ(Count("Terminate 1200 /usr/sbin/sshd"), 1);
  EXPECT_EQ(RowOf("sshd"), nullptr);
  // Two table reads: the tick's refresh while asking, then the one after the end.
  EXPECT_EQ(Count("tcp table"), 2);  // the tick's refresh, then the command's
  EXPECT_THAT(surface.errors, IsEmpty());
}

TEST_F(EndProcessTest, ARowWithoutAPidNamesNoProcessToEnd) {
  FocusOn("firefox");
  // With the row's PID cleared, no Terminate call is made and only the cannot-end message shows.
  RowOf("firefox")->record.Process.Edit().PID.reset();

  EndProcess();

  EXPECT_THAT(log, ElementsAre(kCannotEnd));
  EXPECT_THAT(services.ended, IsEmpty());
}

TEST_F(EndProcessTest, TheSystemProgramDirectoriesAreTakenUpperCasedAtCreation) {
  Created();
  // The four system program directories, upper-cased, kept beside the system directory the system
  // reports.
  EXPECT_THAT(Form().Texts().systemProgramDirsUpper,
              ElementsAre("/USR/SBIN", "/SBIN", "/USR/LIB/SYSTEMD", "/LIB/SYSTEMD"));
  EXPECT_EQ(Form().Texts().systemDirUpper, "/USR/LIB/X86_64-LINUX-GNU");
}

struct SystemPathCase {
  const char* path;
  bool asks;
};

void PrintTo(const SystemPathCase& c, std::ostream* out) {
  *out << c.path;
}

class SystemPathTest : public EndProcessTest,
                       public ::testing::WithParamInterface<SystemPathCase> {};

TEST_P(SystemPathTest, AsksExactlyForProgramsUnderASystemDirectory) {
  // Gives PID 1400 the case's path in place of its own.
  services.identity.paths[1400] = GetParam().path;
  FocusOn("firefox");
  surface.answerYes = false;

  EndProcess();

  if (GetParam().asks) {
    EXPECT_THAT(log, ElementsAre(kAskEndSystem));
  } else {
    // Without a question, the first call is Terminate with the case's path.
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Terminate 1400 " + std::string(GetParam().path));
    EXPECT_EQ(Count(kAskEndSystem), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SystemPathTest,
    ::testing::Values(SystemPathCase{"/usr/sbin/cupsd", true}, SystemPathCase{"/USR/SBIN/x", true},
                      SystemPathCase{"/Usr/Lib/Systemd/systemd-resolved", true},
                      SystemPathCase{"/lib/systemd/systemd-udevd", true},
                      SystemPathCase{"/sbin/dhclient", true},
                      // anywhere in the path, also as the first part of a longer folder name
                      SystemPathCase{"/opt/chroot/usr/sbin/ntpd", true},
                      SystemPathCase{"/home/u/sbintools/run", true},
                      // the system directory the system reports
                      SystemPathCase{"/usr/LIB/x86_64-linux-gnu/helper", true},
                      SystemPathCase{"/usr/bin/firefox", false},
                      SystemPathCase{"/usr/lib/firefox/firefox", false},
                      SystemPathCase{"/home/u/s bin/run", false}));

// An empty directory would be a substring of every path; here it matches nothing and the process
// is ended without a question.
TEST_F(EndProcessTest, EmptySystemDirectoriesMatchNothing) {
  services.systemDirectory = "";
  services.systemProgramDirectories = {""};
  FocusOn("sshd");

  EndProcess();

  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front(), "Terminate 1200 /usr/sbin/sshd");
  EXPECT_EQ(Count(kAskEndSystem), 0);
}

TEST(IsSystemProgramTest, FoldsOnlyAsciiLettersOfThePath) {
  EXPECT_TRUE(IsSystemProgram("c:\\windows\\system32\\svchost.exe", {"C:\\WINDOWS\\SYSTEM32"}));
  // Only the path is upper-cased, not the directories, so a lower-case directory never matches.
  EXPECT_FALSE(IsSystemProgram("/usr/sbin/x", {"/usr/sbin"}));  // the directories come upper-cased
  // Non-ASCII letters keep their case, so "/Ü" and "/ü" stay different.
  EXPECT_FALSE(IsSystemProgram("/Ü/x", {"/ü"}));
  EXPECT_EQ(AsciiUpper("/usr/lib/ä-z"), "/USR/LIB/ä-Z");
  EXPECT_FALSE(IsSystemProgram("/usr/bin/ls", {}));
  // An empty list and a list holding only an empty entry both match nothing.
  EXPECT_FALSE(IsSystemProgram("/usr/bin/ls", {""}));
}

}  // namespace
}  // namespace halvane
