// The console companion on Windows: the tables and identity of the running system, printed as
// UTF-8 (to a console as its characters, to files and pipes as the bytes themselves).
#include <cstdlib>
#include <iostream>

#include "cli/cli_sources.h"
#include "platform/windows/console_output.h"
#include "platform/windows/token_privilege.h"
#include "platform/windows/user_ui_language.h"
#include "platform/windows/windows_platform.h"
#include "text/ui_text.h"

namespace halvane {

namespace {

constexpr const char* kNotElevatedNote =
    "未以管理员身份运行：其他账户的程序只在以“以管理员身份运行”打开的控制台中显示";
}  // namespace

void PrepareCliProcess() {
  UseUtf8StandardStreams();
  SetUiLanguage(WindowsProgramLanguage());
}

CliSources MakeCliSources(const CliOptions&) {
  if (!ProcessIsElevated())
    std::cerr << "halvane-cli: " << Tr(kNotElevatedNote) << '\n';
  const char* computer = std::getenv("COMPUTERNAME");
  return CliSources{MakeWindowsConnectionTables(),
                    MakeWindowsProcessIdentity(),
                    {},
                    {},
                    computer != nullptr ? computer : "",
                    "Windows"};
}

}  // namespace halvane
