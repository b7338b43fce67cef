#pragma once
#include <QUrl>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "platform/linux/ares_reverse_lookup.h"
#include "platform/linux/linux_file_store.h"
#include "platform/linux/privileged_access.h"
#include "ui/qt/file_manager.h"

namespace halvane {

// The running Linux system and desktop, as the main window needs them.
class LinuxAppServices : public IAppServices {
 public:
  // How long ending a process waits for it to be gone, so the refresh after it is current.
  static constexpr std::chrono::milliseconds kExitWait{1000};

  LinuxAppServices();
  // The file manager given, e.g. on another bus or with another fallback.
  explicit LinuxAppServices(DesktopFileManager fileManager);
  IConnectionTables& Tables() override { return *tables_; }
  IProcessIdentity& Identity() override { return *identity_; }
  std::string ProgramFilePath() override;
  std::string SystemDirectory() override;
  std::string UserConfigDirectory() override;
  IFileStore& FileStore() override { return files_; }
  // Both hand the file or address to the desktop's default handler, never to a shell.
  void OpenDocument(const std::string& path) override;
  void OpenDocumentAt(const std::string& path, const std::string& section) override;
  bool UpdatesComeFromPackages() override { return true; }
  void OpenUrl(const std::string& url) override;

  void CopyTextToClipboard(const std::string& utf8) override;
  void ShowInFileManager(const std::string& path) override;
  void ShowFileProperties(const std::string& path) override;
  // SIGKILL through a pidfd, only while the PID still runs the expected program; another
  // account's process through the helper, where there is one and polkit allows it.
  TerminateResult TerminateProcess(std::uint32_t pid, const std::string& expectedExePath,
                                   std::uint64_t startTime) override;
  bool IsRegularFile(const std::string& path) override;
  // Root, or a running helper: IPv4 and IPv6 connections alike.
  ConnectionCloseAbility CloseAbility() override;
  // SOCK_DESTROY, by root itself or through the helper, only while the socket has the inode
  // the row showed.
  CloseResult CloseConnection(const ConnectionEnds& ends) override;
  // The administration programs and the service manager's own programs.
  std::vector<std::string> SystemProgramDirectories() override;
  void ReturnFreeMemory() override;
  // Not root: starts halvane-helper through pkexec (polkit asks the user); root needs none.
  void ObtainFullView(std::function<void(bool obtained)> done) override;
  void StopObtainingFullView() override;
  bool HasFullView() override;
  std::string FullViewProblem() override;
  // c-ares as UseLookupSettings last said: the system's name servers and hosts file unless told
  // otherwise; none after UseLookupSettings(std::nullopt).
  std::unique_ptr<IReverseLookup> MakeReverseLookup() override;
  void UseLookupSettings(std::optional<AresLookupSettings> settings) {
    lookupSettings_ = std::move(settings);
  }

 private:
  void SetFullViewProblem(std::string problem);
  void OpenOrSayWhy(const QUrl& url);

  std::shared_ptr<PrivilegedAccess> privileged_;
  // Before launch_, which may set them from its thread until it is gone.
  std::mutex problemMutex_;
  std::string fullViewProblem_;
  std::unique_ptr<HelperLaunch> launch_;
  std::unique_ptr<IConnectionTables> tables_;
  std::unique_ptr<IProcessIdentity> identity_;
  DesktopFileManager fileManager_;
  LinuxFileStore files_;
  std::optional<AresLookupSettings> lookupSettings_ = AresLookupSettings{};
};

}  // namespace halvane
