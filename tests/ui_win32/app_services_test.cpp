/*
 * Checks the Windows services against the system itself: the program's path, the system directory,
 * and the config directory. It checks which help document is opened, preferring the compiled help
 * file only when it exists as a file beside the HTML page and leaving other addresses as they are.
 * It also checks closing connections through an injected row setter that records each row and
 * returns a chosen status, so that the system call itself is not made.
 */
#include "ui/win32/windows_app_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/windows/windows_platform.h"

#include "platform_windows/windows_test_support.h"

namespace halvane {
namespace {

using testing_windows::TemporaryFolder;
using testing_windows::Utf8Path;

TEST(WindowsAppServicesTest, ProgramFileAndSystemDirectoryAreTheSystemsAnswers) {
  WindowsAppServices services;
  EXPECT_EQ(services.ProgramFilePath(), testing_windows::OwnProgramPath());
  // The buffer holds MAX_PATH wide characters. The services must return the same directory
  // converted to UTF-8, without a trailing backslash.
  wchar_t system[MAX_PATH] = {};
  GetSystemDirectoryW(system, MAX_PATH);
  EXPECT_EQ(services.SystemDirectory(), WideToUtf8(system));
  EXPECT_NE(services.SystemDirectory().back(), '\\');
  EXPECT_FALSE(services.UserConfigDirectory().empty());
}

TEST(PreferredHelpDocumentTest, TheCompiledHelpBesideTheHtmlIsPreferred) {
  // A non-ASCII folder name checks that the path survives the wide-to-UTF-8 conversion.
  TemporaryFolder folder(L"帮助");
  const std::string html = Utf8Path(folder.Path() / L"NetrovaHelp.html");
  // The HTML page is kept while no compiled help file lies beside it. An address that is not a
  // file path comes back unchanged.
  EXPECT_EQ(PreferredHelpDocument(html), html);
  std::ofstream(folder.Path() / L"NetrovaHelp.chm") << "ITSF";
  EXPECT_EQ(PreferredHelpDocument(html), Utf8Path(folder.Path() / L"NetrovaHelp.chm"));
  EXPECT_EQ(PreferredHelpDocument("https://halvane.example/"), "https://halvane.example/");
}

TEST(PreferredHelpDocumentTest, AFolderNamedLikeTheCompiledHelpDoesNotCount) {
  TemporaryFolder folder;
  // A folder with the help file's name does not count; only a regular file does.
  std::filesystem::create_directory(folder.Path() / L"NetrovaHelp.chm");
  const std::string html = Utf8Path(folder.Path() / L"NetrovaHelp.html");
  EXPECT_EQ(PreferredHelpDocument(html), html);
}

// Closing a connection: IPv4 rows go to SetTcpEntry (a stand-in: the call needs administrator
// rights and Wine may not carry it out); IPv6 rows never reach the system.
class WindowsCloseConnectionTest : public ::testing::Test {
 protected:
  WindowsAppServices services{MakeWindowsConnectionTables(), MakeWindowsProcessIdentity(),
                              MakeSystemShellLauncher(), [this](MIB_TCPROW* row) {
                                rows.push_back(*row);
                                return answer;
                              }};
  std::vector<MIB_TCPROW> rows;
  DWORD answer = NO_ERROR;
};

TEST_F(WindowsCloseConnectionTest, OnlyIpv4ConnectionsCanBeClosed) {
  EXPECT_EQ(services.CloseAbility(), (ConnectionCloseAbility{true, false}));
}

TEST_F(WindowsCloseConnectionTest, AnIpv4ConnectionGoesToTheSystemAsADeletion) {
  EXPECT_EQ(services.CloseConnection({false, "127.0.0.1", "50000", "127.0.0.1", "8080", 0}),
            CloseResult::Closed);
  ASSERT_EQ(rows.size(), 1u);
  // The row asks for its TCB to be deleted, which is how a TCP connection is closed through
  // SetTcpEntry.
  EXPECT_EQ(rows[0].dwState, static_cast<DWORD>(MIB_TCP_STATE_DELETE_TCB));
}

TEST_F(WindowsCloseConnectionTest, TheSystemsRefusalIsAFailure) {
  answer = ERROR_ACCESS_DENIED;
  EXPECT_EQ(services.CloseConnection({false, "127.0.0.1", "50000", "127.0.0.1", "8080", 0}),
            CloseResult::CannotClose);
  // The setter was still called once; its error status is what turns the result into CannotClose.
  EXPECT_EQ(rows.size(), 1u);
}

TEST_F(WindowsCloseConnectionTest, AnIpv6ConnectionNeverReachesTheSystem) {
  EXPECT_EQ(services.CloseConnection({true, "::1", "50000", "::1", "8080", 0}),
            CloseResult::CannotClose);
  // IPv6 is refused before the setter is reached, so nothing is recorded.
  EXPECT_TRUE(rows.empty());
}

}  // namespace
}  // namespace halvane
