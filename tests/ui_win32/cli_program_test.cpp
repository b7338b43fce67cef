// halvane-cli.exe on the running system: the console companion's Windows entry.
#include <gtest/gtest.h>

#include <string>

#include "desktop_process.h"
#include "halvane_program.h"
#include "platform/windows/token_privilege.h"

namespace halvane {
namespace {

using testing_win32::LoopbackListener;
using testing_win32::OwnDirectory;

// Runs the program with its standard output into a pipe; what it printed, and its exit code.
struct Output {
  std::string text;
  DWORD exitCode = STILL_ACTIVE;
};

// Standard error goes into the same pipe, or nowhere.
enum class Errors { Shown, Dropped };

Output RunConsoleProgram(const std::wstring& arguments, Errors errors = Errors::Shown) {
  Output output;
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
    return output;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = writeEnd;
  const HANDLE nowhere =
      errors == Errors::Dropped
          ? CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                        OPEN_EXISTING, 0, nullptr)
          : nullptr;
  startup.hStdError = errors == Errors::Dropped ? nowhere : writeEnd;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  const std::wstring program = (OwnDirectory() / L"halvane-cli.exe").wstring();
  std::wstring commandLine = L"\"" + program + L"\" " + arguments;
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
  CloseHandle(writeEnd);
  if (nowhere != nullptr && nowhere != INVALID_HANDLE_VALUE)
    CloseHandle(nowhere);
  if (started) {
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(readEnd, buffer, sizeof(buffer), &read, nullptr) && read > 0)
      output.text.append(buffer, read);
    WaitForSingleObject(process.hProcess, 30000);
    GetExitCodeProcess(process.hProcess, &output.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(readEnd);
  return output;
}

TEST(ConsoleCompanionTest, PrintsTheListenerAsJsonLinesInUtf8) {
  const LoopbackListener listener;
  const Output output = RunConsoleProgram(L"--json");
  EXPECT_EQ(output.exitCode, 0u);
  EXPECT_NE(output.text.find("\"LocalPort\": \"" + std::to_string(listener.Port()) + "\""),
            std::string::npos)
      << output.text;
  EXPECT_NE(output.text.find("\"State\": \"监听\""), std::string::npos) << output.text;
}

// Redirected, the CSV lines end in exactly CR LF (no text-mode rewriting), and only --bom puts
// the byte-order mark first.
TEST(ConsoleCompanionTest, RedirectedCsvKeepsItsLineEndsAndGetsAMarkOnlyWhenAsked) {
  const LoopbackListener listener;
  const std::string bom = "\xEF\xBB\xBF";
  for (const bool withMark : {false, true}) {
    SCOPED_TRACE(withMark);
    const Output output = RunConsoleProgram(withMark ? L"--csv --bom" : L"--csv", Errors::Dropped);
    EXPECT_EQ(output.exitCode, 0u);
    ASSERT_FALSE(output.text.empty());
    EXPECT_EQ(output.text.rfind(bom, 0) == 0, withMark);
    EXPECT_EQ(output.text.find("\r\r"), std::string::npos);
    for (std::size_t end = output.text.find('\n'); end != std::string::npos;
         end = output.text.find('\n', end + 1))
      ASSERT_TRUE(end > 0 && output.text[end - 1] == '\r') << "a line ends at " << end;
    EXPECT_EQ(output.text.back(), '\n');
  }
}

// Not elevated, the program says once on standard error what an elevated console would show.
TEST(ConsoleCompanionTest, SaysOnceWhenNotElevated) {
  const Output output = RunConsoleProgram(L"--csv");
  const std::string note = "not run as administrator";
  const std::size_t first = output.text.find(note);
  EXPECT_EQ(first != std::string::npos, !ProcessIsElevated()) << output.text;
  if (first != std::string::npos) {
    EXPECT_EQ(output.text.find(note, first + 1), std::string::npos);
  }
}

// The usage speaks of Windows: rights through UAC, examples quoted as cmd and PowerShell take
// them, and what --elevate and --verbose do here; none of the Linux ways.
TEST(ConsoleCompanionTest, TheUsageIsWrittenForWindows) {
  const Output output = RunConsoleProgram(L"--help");
  EXPECT_EQ(output.exitCode, 0u);
  for (const char* part : {"--filter \"port:443 -ip:127.0.0.1", "以管理员身份运行", "用户账户控制",
                           "--elevate         在 Windows 上", "--verbose         在 Windows 上"})
    EXPECT_NE(output.text.find(part), std::string::npos) << part << "\n" << output.text;
  for (const char* part : {"'port:", "polkit", "pkexec", "sudo", "systemd", "halvane-helper"})
    EXPECT_EQ(output.text.find(part), std::string::npos) << part << "\n" << output.text;
}

TEST(ConsoleCompanionTest, AWrongOptionEndsWithStatusTwo) {
  const Output output = RunConsoleProgram(L"--no-such-option");
  EXPECT_EQ(output.exitCode, 2u);
  EXPECT_NE(output.text.find("halvane-cli:"), std::string::npos);
}

}  // namespace
}  // namespace halvane
