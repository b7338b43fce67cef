// The end-process command of the main window over the real connection tables: a process that
// the test starts is ended through its row, and the refresh that follows drops the row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

#include "app/main_window_controller.h"
#include "fakes/app_fakes.h"
#include "platform/linux/linux_file_store.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/process_terminate.h"
#include "platform_linux/listening_child.h"
#include "platform_linux/socket_test_support.h"
#include "support/row_lookup.h"

namespace halvane {
namespace {

using namespace std::chrono_literals;

// The running system's tables and identity, the real ending of processes, the program living
// in a temporary directory so no settings file lands elsewhere.
class RealLinuxServices : public IAppServices {
 public:
  // The temporary directory is kept so that the program path and the config directory both resolve
  // inside it.
  explicit RealLinuxServices(std::string dir)
      : dir_(std::move(dir)),
        tables_(MakeLinuxConnectionTables()),
        identity_(MakeLinuxProcessIdentity()) {}

  IConnectionTables& Tables() override { return *tables_; }
  IProcessIdentity& Identity() override { return *identity_; }
  std::string ProgramFilePath() override { return dir_ + "/halvane"; }
  std::string SystemDirectory() override { return "/usr/sbin"; }
  std::string UserConfigDirectory() override { return dir_ + "/config"; }
  IFileStore& FileStore() override { return files_; }
  void OpenDocument(const std::string&) override {}
  void OpenUrl(const std::string&) override {}
  // The other row commands reach nothing here.
  void CopyTextToClipboard(const std::string&) override {}
  void ShowInFileManager(const std::string&) override {}
  void ShowFileProperties(const std::string&) override {}
  bool IsRegularFile(const std::string&) override { return false; }
  ConnectionCloseAbility CloseAbility() override { return {}; }
  CloseResult CloseConnection(const ConnectionEnds&) override { return CloseResult::CannotClose; }
  std::vector<std::string> SystemProgramDirectories() override { return {}; }
  // What this process sees is the whole view.
  void ObtainFullView(std::function<void(bool obtained)> done) override { done(true); }
  void StopObtainingFullView() override {}
  bool HasFullView() override { return true; }
  void ReturnFreeMemory() override {}
  // Maps the kill outcome for the controller: only Signalled counts as Ended. Any other result of
  // KillProcessStartedAt, such as the refusal for a path that no longer matches in the second
  // test, becomes CannotEnd.
  TerminateResult TerminateProcess(std::uint32_t pid, const std::string& expected,
                                   std::uint64_t startTime) override {
    return KillProcessStartedAt(pid, expected, startTime, 30s) == KillOutcome::Signalled
               ? TerminateResult::Ended
               : TerminateResult::CannotEnd;
  }

 private:
  std::string dir_;
  std::unique_ptr<IConnectionTables> tables_;
  std::unique_ptr<IProcessIdentity> identity_;
  LinuxFileStore files_;
};

class EndProcessFormTest : public ::testing::Test {
 protected:
  // Members are built in declaration order. dir comes before services, which takes its path, and
  // log before surface. form follows every backend it refers to, and child, started last, is
  // listening by the time a test lists the tables.
  EndProcessFormTest() : surface(log), services(dir.path().string()) {}

  // Finds the child's listening row by PID, port, loopback address and TCP, passing over rows
  // already marked closed. It gives nullptr when no row matches, which the first test expects
  // after the refresh.
  ListRow* ChildRow() {
    const auto pid = static_cast<std::uint32_t>(child.pid());
    const auto port = static_cast<std::uint16_t>(child.port());
    return test_support::RowWhere(form.ViewModel(), [&](const ConnectionRow& record) {
      return record.Process->PID == pid && record.LocalPort == port &&
             record.LocalIP == "127.0.0.1" && record.Protocol == "TCP" && !record.Closed;
    });
  }

  test_support::TempDir dir;
  fakes::CallLog log;
  fakes::FakeWindowSurface surface;
  RealLinuxServices services;
  fakes::FakeSystemIcons systemIcons;
  fakes::FakeImageStore smallImages;
  fakes::FakeImageStore largeImages;
  // OpenUrl does nothing in these services, so these addresses are never reached by the tests.
  MainWindowController form{surface, services, IconBackends{systemIcons, smallImages, largeImages},
                            "https://home.halvane.test/", "https://home.halvane.test/update"};
  test_support::ListeningChild child;
};

TEST_F(EndProcessFormTest, TheEndedProcessLeavesTheListWithTheRefreshThatFollows) {
  // Port 0 means the child never started listening, and nothing below could find its row.
  ASSERT_NE(child.port(), 0);
  form.OnCreate();
  ASSERT_THAT(surface.errors, ::testing::IsEmpty());
  ListRow* row = ChildRow();
  ASSERT_NE(row, nullptr) << "the child's listening socket is not in the list";
  EXPECT_FALSE(row->record.Process->ProcessPath.empty());
  // Focusing the row and opening its menu prepares the command the same way a user would. Clearing
  // the log afterwards leaves only the calls made by ending the process.
  form.ViewModel().FocusRow(row);
  ASSERT_TRUE(form.MenuOpener().ForRow(row));
  log.clear();

  // Once this returns, the process has been signalled and the view refreshed, as the checks below
  // show.
  form.HandleEvent([&] { form.OnRowCommand(RowCommand::EndProcess); });

  EXPECT_THAT(surface.errors, ::testing::IsEmpty());
  EXPECT_THAT(log, ::testing::Contains("ViewChanged"));  // refreshed at once
  EXPECT_THAT(log, ::testing::Not(::testing::Contains(::testing::StartsWith("Message"))));
  // The refresh reread the tables, so the ended child's socket is gone and no row matches it.
  EXPECT_EQ(ChildRow(), nullptr);
  EXPECT_TRUE(child.HasEnded());
  // Reap returns the signal that ended the child. SIGKILL shows it was killed, not that it exited
  // by itself.
  EXPECT_EQ(child.Reap(), SIGKILL);
}

TEST_F(EndProcessFormTest, ARowWhosePidNowRunsAnotherProgramEndsNothing) {
  ASSERT_NE(child.port(), 0);
  form.OnCreate();
  ListRow* row = ChildRow();
  ASSERT_NE(row, nullptr);
  // As if the row had been listed for another program that held this PID before.
  row->record.Process.Edit().ProcessPath = "/usr/bin/another-program";
  form.ViewModel().FocusRow(row);
  log.clear();

  form.HandleEvent([&] { form.OnRowCommand(RowCommand::EndProcess); });

  // The single logged call is the Message saying the process could not be ended. There is no
  // ViewChanged, since nothing was ended.
  EXPECT_THAT(log, ::testing::ElementsAre("Message 无法结束进程!"));
  EXPECT_FALSE(child.HasEnded());
}

}  // namespace
}  // namespace halvane
