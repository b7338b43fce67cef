#include "platform/windows/shell_launcher.h"

namespace halvane {
namespace {

// Whatever process the shell starts or asks (Explorer, the help viewer, the properties sheet)
// may come to the front over this program's window, which may be topmost.
class SystemShellLauncher : public IShellLauncher {
 public:
  void Execute(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
               const wchar_t* directory, int show) override {
    AllowSetForegroundWindow(ASFW_ANY);
    ShellExecuteW(owner, verb, file, parameters, directory, show);
  }
  void ExecuteEx(SHELLEXECUTEINFOW& info) override {
    AllowSetForegroundWindow(ASFW_ANY);
    ShellExecuteExW(&info);
  }
};

}  // namespace

std::unique_ptr<IShellLauncher> MakeSystemShellLauncher() {
  return std::make_unique<SystemShellLauncher>();
}

}  // namespace halvane
