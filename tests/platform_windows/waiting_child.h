#pragma once
// waiting_child.exe, the child that the end-process tests start and end.
#include <random>
#include <string>

#include "platform_windows/windows_test_support.h"

namespace halvane::testing_windows {

constexpr DWORD kChildOwnExitCode = 7;  // waiting_child's code when it ends by itself
constexpr DWORD kEndedExitCode = 0;     // the code the end-process command gives
constexpr DWORD kExitLimitMs = 30000;

// waiting_child.exe, started for a test: it runs until released or ended.
class WaitingChild {
 public:
  WaitingChild() {
    std::random_device random;
    const std::wstring eventName = L"halvane-waiting-child-" + std::to_wstring(random());
    release_ = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
    program_ = OwnProgramDirectory() / L"waiting_child.exe";
    std::wstring commandLine = L"\"" + program_.wstring() + L"\" " + eventName;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    started_ = CreateProcessW(program_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                              nullptr, nullptr, &startup, &process_) != FALSE;
  }
  ~WaitingChild() {
    SetEvent(release_);
    if (started_) {
      WaitForSingleObject(process_.hProcess, kExitLimitMs);
      CloseHandle(process_.hThread);
      CloseHandle(process_.hProcess);
    }
    CloseHandle(release_);
  }
  WaitingChild(const WaitingChild&) = delete;
  WaitingChild& operator=(const WaitingChild&) = delete;

  bool Started() const { return started_; }
  std::uint32_t Pid() const { return process_.dwProcessId; }
  std::string ProgramPath() const { return Utf8Path(program_); }
  // Lets the child end by itself (if it still runs); its exit code once it has ended.
  DWORD ReleaseAndWait() const {
    SetEvent(release_);
    return ExitCode();
  }
  DWORD ExitCode() const {
    WaitForSingleObject(process_.hProcess, kExitLimitMs);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  fs::path program_;
  HANDLE release_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
};

}  // namespace halvane::testing_windows
