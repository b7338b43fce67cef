// The console companion on Linux: the tables and identity, through the helper with --elevate.
#include <csignal>
#include <fstream>
#include <iostream>
#include <string>

#include "cli/cli_sources.h"
#include "platform/linux/capabilities.h"
#include "platform/linux/free_memory.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/linux_tables.h"
#include "platform/linux/privileged_access.h"
#include "platform/linux/process_protection.h"
#include "platform/linux/program_file.h"
#include "text/ui_text.h"

namespace halvane {

namespace {

// The first line of a file of /proc/sys/kernel, or empty.
std::string KernelText(const char* name) {
  std::ifstream file(std::string("/proc/sys/kernel/") + name);
  std::string line;
  std::getline(file, line);
  return line;
}

}  // namespace

// A copy that was given capabilities or a set-user-ID bit runs with the user's rights only.
// A closed output is a write error to notice, not a signal that ends the program. Freed large
// blocks stay in the heap for the next ones.
void PrepareCliProcess() {
  DropPrivilegesUnlessRoot();
  // Before --elevate starts the helper: no other process of the account may borrow its socket.
  KeepOtherProcessesOut();
  std::signal(SIGPIPE, SIG_IGN);
  SetUiLanguage(LanguageOfProcessEnvironment());
  KeepLargeBlocksInTheHeap();
}

CliSources MakeCliSources(const CliOptions& options) {
  auto privileged = std::make_shared<PrivilegedAccess>();
  if (options.elevate && !RunningAsRoot() &&
      !AttachElevatedHelper(*privileged, OwnProgramFilePath()))
    std::cerr << "halvane-cli: "
              << Tr("没有管理员权限（polkit 未允许 halvane-helper，或缺少 pkexec 或助手程序）；"
                    "其他账户的程序仍不显示")
              << '\n';
  auto tables = std::make_unique<LinuxConnectionTables>();
  tables->ReadOwnersThrough(privileged);
  LinuxConnectionTables& owners = *tables;
  return CliSources{std::move(tables),
                    MakeLinuxProcessIdentity(privileged),
                    [&owners] { return owners.OwnerPassDescription(); },
                    [&owners] { return owners.TablePassDescription(); },
                    KernelText("hostname"),
                    KernelText("ostype") + ' ' + KernelText("osrelease")};
}

}  // namespace halvane
