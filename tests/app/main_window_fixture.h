#pragma once
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/main_window_controller.h"
#include "fakes/app_fakes.h"
#include "fakes/fake_background_runner.h"
#include "fakes/system_file_store.h"
#include "support/row_lookup.h"
#include "support/temp_dir.h"

namespace halvane {

namespace fs = std::filesystem;

inline constexpr const char* kHomeUrl = "https://home.halvane.test/";
inline constexpr const char* kUpdateUrl = "https://home.halvane.test/update";

inline std::optional<std::string> ReadFileBytes(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error))
    return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A settings file this program writes anew, as `text` with "\n" line ends reads on this
// system: its lines end as the platform's file store ends them.
inline std::string NewFileText(const std::string& text) {
  const std::string lineEnd(fakes::SystemFileStore().LineEnd());
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += lineEnd;
    else
      out += c;
  }
  return out;
}

inline void WriteFileBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A main window over a fake screen and fake services, its program living in a fresh temporary
// directory: <root>/bin/halvane, the user's configuration directory <root>/config.
class FormTest : public ::testing::Test {
 protected:
  FormTest() : surface(log), services(log) {
    surface.queuePosted = true;  // completions wait for RunPosted, as for a message loop
    fs::create_directories(BinDir());
    services.programFilePath = (BinDir() / "halvane").string();
    services.systemDirectory = "/usr/lib/x86_64-linux-gnu";
    services.userConfigDirectory = (Root() / "config").string();
    UseStandardSnapshot();
  }

  // Two programs with ordinary endpoints, one with only a loopback connection, and the
  // path-less "System" with a UDP endpoint: four rows, three of them TCP, three programs.
  void UseStandardSnapshot() {
    using fakes::Tcp;
    using fakes::Udp;
    services.tables.rows.tcp = {
        Tcp(2, "0.0.0.0", 22, "0.0.0.0", 0, 1200),
        Tcp(5, "127.0.0.1", 5432, "127.0.0.1", 40000, 1300),
        Tcp(5, "192.168.1.5", 50000, "93.184.216.34", 443, 1400),
    };
    services.tables.rows.udp = {Udp("0.0.0.0", 68, 4)};
    services.identity.AddProcess(1200, "sshd", "/usr/sbin/sshd", "OpenSSH daemon", "OpenBSD");
    services.identity.AddProcess(1300, "postgres", "/usr/lib/postgresql/bin/postgres");
    services.identity.AddProcess(1400, "firefox", "/usr/lib/firefox/firefox", "Firefox", "Mozilla");
    services.identity.AddProcess(4, "System");
  }

  // The form reads its tables through `runner`: at once, on the test's thread, by default.
  // With UseThreads before, it reads on threads of its own, as the program does.
  MainWindowController& Form() {
    if (!controller_) {
      std::unique_ptr<IBackgroundRunner> ownRunner;
      if (useThreads_) {
        ownRunner = std::make_unique<ThreadRunner>();
        threads = static_cast<ThreadRunner*>(ownRunner.get());
      } else {
        ownRunner = std::make_unique<fakes::FakeBackgroundRunner>();
        runner = static_cast<fakes::FakeBackgroundRunner*>(ownRunner.get());
      }
      controller_ = std::make_unique<MainWindowController>(
          surface, services, IconBackends{systemIcons, smallImages, largeImages}, homeUrl,
          updateUrl, std::move(ownRunner), origin);
    }
    return *controller_;
  }
  void UseThreads() { useThreads_ = true; }
  // The addresses the window is made with; a test may clear them before Form().
  std::string homeUrl = kHomeUrl;
  std::string updateUrl = kUpdateUrl;

  // Gone with its runner; posted completions may still wait in the surface.
  void DestroyForm() {
    controller_.reset();
    runner = nullptr;
    threads = nullptr;
  }

  // The message loop: what the reads posted back runs now (the merge of every refresh).
  int RunPosted() { return surface.RunPosted(); }

  // A request for a refresh, by the button, delivered as the front end does, and its merge.
  void Refreshed() {
    Form().HandleEvent([&] { Form().OnRefreshClicked(); });
    RunPosted();
  }

  // Rows whose connection went leave at the next refresh, as without the highlight option:
  // for tests of the merge itself.
  void WithoutHighlight() { WriteFileBytes(IniBeside(), "[Set]\nHighlight=0\n"); }

  // Creates the window and forgets what creation logged.
  MainWindowController& Created() {
    Form().OnCreate();
    log.clear();
    return Form();
  }

  // Focuses the process's first row through its menu, as a right click does.
  void FocusRowOf(const std::string& processName) {
    ListRow* row = RowOf(processName);
    ASSERT_NE(row, nullptr) << processName;
    Form().ViewModel().FocusRow(row);
    Form().MenuOpener().ForRow(row);
  }

  // Creates the window and focuses the process's row through its menu; the log starts there.
  void FocusOn(const std::string& processName) {
    Created();
    FocusRowOf(processName);
    log.clear();
  }

  // A user's click on a box, delivered as the front end does.
  void Click(OptionBox box, bool checked) {
    Form().HandleEvent([&] { Form().OptionBoxClicked(box, checked); });
  }

  fs::path Root() const { return root_.path(); }
  fs::path BinDir() const { return Root() / "bin"; }
  // With the trailing separator the system uses in the program's path.
  std::string ExeDir() const { return (BinDir() / "").string(); }
  fs::path IniBeside() const { return BinDir() / "Netrova.ini"; }
  fs::path IniInConfig() const { return Root() / "config" / "halvane" / "Netrova.ini"; }

  // The process names of the rows in display order.
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < Form().ViewModel().RowCount(); ++i) {
      names.push_back(Form().ViewModel().RowAt(i)->record.Process->ProcessName.str());
    }
    return names;
  }

  // The first row of the process in display order, or null.
  ListRow* RowOf(const std::string& processName) {
    return test_support::RowOfProcess(Form().ViewModel(), processName);
  }

  long Count(const std::string& entry) const { return std::count(log.begin(), log.end(), entry); }

  // Position of the first entry, or the log's size when it is not there.
  std::size_t IndexOf(const std::string& entry) const {
    return static_cast<std::size_t>(std::find(log.begin(), log.end(), entry) - log.begin());
  }

  fakes::CallLog log;
  RowOrigin origin;  // whose rows the form shows when it is made: this machine's at first
  fakes::FakeWindowSurface surface;
  fakes::FakeAppServices services;
  fakes::FakeSystemIcons systemIcons;
  fakes::FakeImageStore smallImages;
  fakes::FakeImageStore largeImages;
  // The form's runner, while it lives: the fake, or the threads after UseThreads.
  fakes::FakeBackgroundRunner* runner = nullptr;
  ThreadRunner* threads = nullptr;

 private:
  test_support::TempDir root_{"halvane-app-test-"};
  bool useThreads_ = false;
  std::unique_ptr<MainWindowController> controller_;
};

}  // namespace halvane
