#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "snapshot/file_store.h"
#include "snapshot/reverse_lookup.h"
#include "snapshot/table_sources.h"
#include "view/row_menu.h"

namespace halvane {

// Where the rows come from: the system's tables and process identities, and the rights to see
// every account's processes.
class IDataSources {
 public:
  virtual ~IDataSources() = default;
  virtual IConnectionTables& Tables() = 0;
  virtual IProcessIdentity& Identity() = 0;
  // The rights to see and end every account's processes, where the platform obtains them after
  // the start (Linux: the privileged helper, through polkit). `done` runs once, on any thread,
  // with whether they were obtained (Windows has them from the start: it asks for them when
  // the program starts).
  virtual void ObtainFullView(std::function<void(bool obtained)> done) = 0;
  // Gives up waiting for the rights; `done` has run when this returns.
  virtual void StopObtainingFullView() = 0;
  // Whether the program still sees every account's processes (a helper may have ended).
  virtual bool HasFullView() = 0;
  // Why the last ObtainFullView gave no rights, in the interface language, for the user to read
  // (Linux: polkit is not running, or no agent asked); empty when nothing is known.
  virtual std::string FullViewProblem() { return {}; }
  // The platform's reverse lookup of host names for the "目标主机" column; null: none (nothing
  // is looked up).
  virtual std::unique_ptr<IReverseLookup> MakeReverseLookup() { return nullptr; }
};

// What asking the system to end a process came to.
enum class TerminateResult {
  Ended,       // the end was requested; whether the process obeyed is not waited for
  CannotEnd,   // the process could not be reached, or the PID now runs another program
  NotAllowed,  // the administrator did not allow it (on Linux: polkit said no)
};

enum class CloseResult {
  Closed,
  CannotClose,  // no such connection any more, or the system refused
  NotAllowed,   // the administrator did not allow it (on Linux: polkit said no)
};

// One TCP connection as its row shows it: the ends' texts and the socket the platform knows it
// by (ConnectionRow::SocketId). The platform reads the texts again and refuses any it cannot.
struct ConnectionEnds {
  bool ipv6 = false;
  std::string localIP;
  std::string localPort;
  std::string remoteIP;
  std::string remotePort;
  std::uint64_t socketId = 0;
  friend bool operator==(const ConnectionEnds&, const ConnectionEnds&) = default;
};

// What the row commands and links ask of the desktop. Failures are silent unless a result says
// otherwise; nothing goes through a shell.
class IDesktopActions {
 public:
  virtual ~IDesktopActions() = default;
  // Opens a file with its default handler.
  virtual void OpenDocument(const std::string& path) = 0;
  // Opens a help page at one of its sections (an anchor); where a platform cannot, at its top.
  virtual void OpenDocumentAt(const std::string& path, const std::string& section) {
    OpenDocument(path);
  }
  // Whether the system's package manager brings the program's updates (Linux), so the update
  // button says so where the build names no page.
  virtual bool UpdatesComeFromPackages() { return false; }
  // Opens an address in the default browser.
  virtual void OpenUrl(const std::string& url) = 0;
  // Replaces the clipboard's content with the text (UTF-8).
  virtual void CopyTextToClipboard(const std::string& utf8) = 0;
  // Shows the file selected in the desktop's file manager; no test that it exists.
  virtual void ShowInFileManager(const std::string& path) = 0;
  // Shows the desktop's properties of the file.
  virtual void ShowFileProperties(const std::string& path) = 0;
  // Ends the process at once, unless the PID no longer runs `expectedExePath` or is no longer the
  // process that started at `startTime` (IProcessIdentity::ProcessStartTime; 0 matches none).
  virtual TerminateResult TerminateProcess(std::uint32_t pid, const std::string& expectedExePath,
                                           std::uint64_t startTime) = 0;
  // True when the path names an existing file that is not a directory.
  virtual bool IsRegularFile(const std::string& path) = 0;
  // Which connections the platform can close now (it may change: a helper may end).
  virtual ConnectionCloseAbility CloseAbility() = 0;
  // Drops the TCP connection at once, the peer sent a reset; true when it was closed. Never a
  // socket other than the one the row showed, where the platform can tell them apart.
  virtual CloseResult CloseConnection(const ConnectionEnds& ends) = 0;
};

// Where the program runs: its own file, the system's directories, where settings live, and
// the memory it holds.
class IProgramEnvironment {
 public:
  virtual ~IProgramEnvironment() = default;
  // Full path of the program file.
  virtual std::string ProgramFilePath() = 0;
  // The system directory, as the system reports it (may be empty).
  virtual std::string SystemDirectory() = 0;
  // Directories whose programs belong to the system itself, beside SystemDirectory: a program
  // found under one of them is ended only after the user confirms.
  virtual std::vector<std::string> SystemProgramDirectories() = 0;
  // The user's configuration directory (e.g. $XDG_CONFIG_HOME or ~/.config), no trailing slash.
  virtual std::string UserConfigDirectory() = 0;
  // Where the settings file is read and written.
  virtual IFileStore& FileStore() = 0;
  // Hands memory the program freed but the allocator still holds back to the system: a merge
  // frees the snapshot of hundreds of thousands of rows. Nothing where the allocator has no way.
  virtual void ReturnFreeMemory() = 0;
};

// Everything the main window needs of the operating system and the desktop. Each platform
// implements it; tests fake it.
class IAppServices : public IDataSources, public IDesktopActions, public IProgramEnvironment {};

}  // namespace halvane
