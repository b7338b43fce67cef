/*
 * Supplies the program's Windows services: its own and the system's paths, shell launches, the
 * clipboard, ending processes, closing IPv4 TCP connections and reverse lookups. Shell launches go
 * through the IShellLauncher and TCP closing through the SetTcpEntryCall given to the constructor,
 * so each can be replaced; the default constructor uses the system's connection tables and process
 * identity. Text is converted between UTF-8 and wide characters at each system call. Documents and
 * URLs are owned by the window given to SetOwnerWindow, and have no owner until it is called.
 */
#include "ui/win32/windows_app_services.h"

#include <shellapi.h>
#include <shlobj.h>

#include "platform/windows/clipboard_text.h"
#include "platform/windows/name_info_lookup.h"
#include "platform/windows/process_terminate.h"
#include "platform/windows/wide_text.h"
#include "platform/windows/windows_platform.h"

namespace halvane {
namespace {

// Compared with case, so a path ending in ".HTML" is not recognised.
constexpr const char* kHtmlSuffix = ".html";
constexpr const char* kCompiledHelpSuffix = ".chm";
// The system directory buffer: 256 characters, of which the call may fill 255.
constexpr UINT kSystemDirectoryBuffer = 256;

// The size test comes first so that `text.size() - suffix.size()` cannot wrap around below zero.
bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool IsExistingFile(const std::string& path) {
  // An empty path is rejected before any system call.
  if (path.empty())
    return false;
  const DWORD attributes = GetFileAttributesW(Utf8ToWide(path).c_str());
  // INVALID_FILE_ATTRIBUTES stands for a missing path or any failure; either counts as no file.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring ExplorerSelectParameters(const std::string& path) {
  // For example, C:\a,b.txt gives /select,"C:\a,b.txt".
  return L"/select,\"" + Utf8ToWide(path) + L"\"";
}

std::string PreferredHelpDocument(const std::string& path) {
  // For example, help.html becomes help.chm when that file exists beside it; any path not ending
  // in .html is returned as it is.
  if (!EndsWith(path, kHtmlSuffix))
    return path;
  const std::string compiled =
      path.substr(0, path.size() - std::string(kHtmlSuffix).size()) + kCompiledHelpSuffix;
  return IsExistingFile(compiled) ? compiled : path;
}

WindowsAppServices::WindowsAppServices()
    : WindowsAppServices(MakeWindowsConnectionTables(), MakeWindowsProcessIdentity()) {}

WindowsAppServices::WindowsAppServices(std::unique_ptr<IConnectionTables> tables,
                                       std::unique_ptr<IProcessIdentity> identity,
                                       std::unique_ptr<IShellLauncher> shell,
                                       SetTcpEntryCall setTcpEntry)
    : tables_(std::move(tables)),
      identity_(std::move(identity)),
      shell_(std::move(shell)),
      setTcpEntry_(std::move(setTcpEntry)) {}

std::string WindowsAppServices::ProgramFilePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    // When the path is cut, the call returns the buffer's full size, so `length` equals
    // `path.size()` and the loop doubles the buffer: 260, 520 and so on.
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // 0 means failure and gives an empty path.
    if (length == 0)
      return {};
    if (length < path.size())
      return WideToUtf8(std::wstring_view(path.data(), length));
    path.resize(path.size() * 2);  // cut: try again with more room
  }
}

std::string WindowsAppServices::SystemDirectory() {
  wchar_t buffer[kSystemDirectoryBuffer] = {};
  // Passing one less than the buffer keeps its last element zero, so the text always ends in a
  // terminator.
  GetSystemDirectoryW(buffer, kSystemDirectoryBuffer - 1);
  return WideBufferToUtf8(buffer, kSystemDirectoryBuffer);
}

std::string WindowsAppServices::UserConfigDirectory() {
  wchar_t* folder = nullptr;
  std::string result;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder)))
    result = WideToUtf8(folder);
  // Freed whether or not the call succeeded; CoTaskMemFree ignores null.
  CoTaskMemFree(folder);
  return result;
}

void WindowsAppServices::OpenDocument(const std::string& path) {
  shell_->Execute(owner_, L"open", Utf8ToWide(PreferredHelpDocument(path)).c_str(), nullptr,
                  nullptr, SW_SHOWNORMAL);
}

void WindowsAppServices::OpenUrl(const std::string& url) {
  // A null verb lets the shell choose the URL's default action.
  shell_->Execute(owner_, nullptr, Utf8ToWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void WindowsAppServices::CopyTextToClipboard(const std::string& utf8) {
  PutTextOnClipboard(utf8);
}

void WindowsAppServices::ShowInFileManager(const std::string& path) {
  const std::wstring parameters = ExplorerSelectParameters(path);
  // Explorer is started with no owner window, unlike documents and URLs.
  shell_->Execute(nullptr, L"open", L"explorer.exe", parameters.c_str(), nullptr, SW_SHOWNORMAL);
}

// The record as the properties sheet needs it: every field zero but the size, the mask, the
// verb and the file.
void WindowsAppServices::ShowFileProperties(const std::string& path) {
  const std::wstring file = Utf8ToWide(path);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof(info);
  // SEE_MASK_INVOKEIDLIST lets the verb be one the shell's context menu handles, such as
  // "properties".
  info.fMask = SEE_MASK_INVOKEIDLIST;
  info.lpVerb = L"properties";
  info.lpFile = file.c_str();
  // `info` points into `file`, which lives until ExecuteEx returns.
  shell_->ExecuteEx(info);
}

TerminateResult WindowsAppServices::TerminateProcess(std::uint32_t pid,
                                                     const std::string& expectedExePath,
                                                     std::uint64_t startTime) {
  // Only two results are ever produced: Ended or CannotEnd.
  return EndProcessRunning(pid, expectedExePath, startTime) ? TerminateResult::Ended
                                                            : TerminateResult::CannotEnd;
}

CloseResult WindowsAppServices::CloseConnection(const ConnectionEnds& ends) {
  // IPv6 connections are refused before any system call, as CloseAbility reports.
  if (ends.ipv6)
    return CloseResult::CannotClose;
  // The ends are passed in the order local address, local port, remote address, remote port, with
  // the SetTcpEntry call given to the constructor.
  return CloseTcpConnection({ends.localIP, ends.localPort, ends.remoteIP, ends.remotePort},
                            setTcpEntry_)
             ? CloseResult::Closed
             : CloseResult::CannotClose;
}

bool WindowsAppServices::IsRegularFile(const std::string& path) {
  return IsExistingFile(path);
}

std::unique_ptr<IReverseLookup> WindowsAppServices::MakeReverseLookup() {
  // Each call makes a new lookup object.
  return MakeNameInfoLookup();
}

}  // namespace halvane
