/*
 * Reads details of other processes by PID: the token's account, the command line through
 * NtQueryInformationProcess, parents from a Tool Help snapshot, and the services the service
 * manager lists as active. Each function opens what it needs with narrow rights and closes it
 * through OwnedHandle or ServiceManager. Each returns an empty result rather than failing. The
 * sized reads share kSizedReadAttempts and ask again with the size the system last said it needs.
 */
#include "platform/windows/process_details.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/windows/owned_handle.h"
#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

// NtQueryInformationProcess's class that hands out the command line as a UNICODE_STRING.
constexpr ULONG kProcessCommandLineInformation = 60;
constexpr int kSizedReadAttempts = 4;

// Same layout as UNICODE_STRING: length and maximumLength count bytes, not characters.
struct CountedText {  // UNICODE_STRING
  USHORT length;
  USHORT maximumLength;
  PWSTR buffer;
};

using QueryInformationFunction = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);

// Looks the function up in ntdll.dll as already loaded, without loading the library; null when
// either the module or the function is missing.
QueryInformationFunction QueryInformationProcess() {
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr)
    return nullptr;
  return reinterpret_cast<QueryInformationFunction>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "NtQueryInformationProcess")));
}

class ServiceManager {
 public:
  // Asks only for the enumeration right; a failed open leaves a null handle, which the caller
  // checks.
  ServiceManager() : handle_(OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ENUMERATE_SERVICE)) {}
  ~ServiceManager() {
    if (handle_ != nullptr)
      CloseServiceHandle(handle_);
  }
  ServiceManager(const ServiceManager&) = delete;
  ServiceManager& operator=(const ServiceManager&) = delete;
  SC_HANDLE get() const { return handle_; }

 private:
  SC_HANDLE handle_;
};

}  // namespace

std::string ProcessAccountByPid(std::uint32_t pid) {
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (process.get() == nullptr)
    return {};
  HANDLE rawToken = nullptr;
  if (!OpenProcessToken(process.get(), TOKEN_QUERY, &rawToken))
    return {};
  const OwnedHandle token(rawToken);
  DWORD size = 0;
  // The first call, with no buffer, only reports the size; a size of 0 means even that failed.
  GetTokenInformation(token.get(), TokenUser, nullptr, 0, &size);
  if (size == 0)
    return {};
  std::vector<BYTE> buffer(size);
  if (!GetTokenInformation(token.get(), TokenUser, buffer.data(), size, &size))
    return {};
  const auto* user = reinterpret_cast<const TOKEN_USER*>(buffer.data());
  wchar_t name[256] = {};
  wchar_t domain[256] = {};
  DWORD nameLength = 256;
  DWORD domainLength = 256;
  SID_NAME_USE use;
  // A name or domain longer than its 256-character buffer, NUL included, makes the lookup fail,
  // which gives an empty result.
  if (!LookupAccountSidW(nullptr, user->User.Sid, name, &nameLength, domain, &domainLength, &use))
    return {};
  const std::string account = WideBufferToUtf8(name, 256);
  const std::string domainName = WideBufferToUtf8(domain, 256);
  return domainName.empty() ? account : domainName + "\\" + account;
}

std::string ProcessCommandLineByPid(std::uint32_t pid) {
  const QueryInformationFunction query = QueryInformationProcess();
  if (query == nullptr)
    return {};
  const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (process.get() == nullptr)
    return {};
  // Starts at 4096 bytes. A negative NTSTATUS with a larger needed size retries with exactly that
  // size, for at most four calls; a failure that asks for no more gives an empty result.
  ULONG size = 4096;
  for (int attempt = 0; attempt < kSizedReadAttempts; ++attempt) {
    std::vector<BYTE> buffer(size);
    ULONG needed = 0;
    const LONG status =
        query(process.get(), kProcessCommandLineInformation, buffer.data(), size, &needed);
    if (status >= 0) {
      if (buffer.size() < sizeof(CountedText))
        return {};
      CountedText text;
      std::memcpy(&text, buffer.data(), sizeof text);
      const auto* first = reinterpret_cast<const BYTE*>(text.buffer);
      // The text's pointer is checked against the returned buffer before text.length bytes are
      // read; a length of 20 gives 10 characters.
      if (first < buffer.data() || first + text.length > buffer.data() + buffer.size())
        return {};  // the text must lie inside what was handed back
      return WideToUtf8(std::wstring_view(text.buffer, text.length / sizeof(wchar_t)));
    }
    if (needed <= size)
      return {};
    size = needed;
  }
  return {};
}

std::optional<LocalTime> LocalTimeOfFileTime(std::uint64_t fileTime) {
  if (fileTime == 0)
    return std::nullopt;
  FILETIME utc;
  // Splits the 64-bit count: for example, 0x0000000100000002 gives high 1 and low 2.
  utc.dwLowDateTime = static_cast<DWORD>(fileTime & 0xFFFFFFFFu);
  utc.dwHighDateTime = static_cast<DWORD>(fileTime >> 32);
  FILETIME local;
  SYSTEMTIME parts;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &parts) ||
      parts.wYear > 9999)
    return std::nullopt;
  return LocalTime{parts.wYear,
                   static_cast<std::uint8_t>(parts.wMonth),
                   static_cast<std::uint8_t>(parts.wDay),
                   static_cast<std::uint8_t>(parts.wHour),
                   static_cast<std::uint8_t>(parts.wMinute),
                   static_cast<std::uint8_t>(parts.wSecond)};
}

std::map<std::uint32_t, std::uint32_t> ParentsOfProcesses(ToolHelpFunctions& toolHelp) {
  std::map<std::uint32_t, std::uint32_t> parents;
  const HANDLE raw = toolHelp.CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (raw == nullptr || raw == INVALID_HANDLE_VALUE)
    return parents;
  const OwnedHandle snapshot(raw);
  PROCESSENTRY32W entry{};
  // dwSize must be set before Process32First, which fails otherwise. A PID listed twice keeps its
  // last parent.
  entry.dwSize = sizeof entry;
  for (BOOL more = toolHelp.Process32First(snapshot.get(), &entry); more;
       more = toolHelp.Process32Next(snapshot.get(), &entry)) {
    parents[entry.th32ProcessID] = entry.th32ParentProcessID;
  }
  return parents;
}

std::map<std::uint32_t, std::string> ServicesOfProcesses() {
  std::map<std::uint32_t, std::string> services;
  const ServiceManager manager;
  if (manager.get() == nullptr)
    return services;
  DWORD needed = 0;
  DWORD count = 0;
  DWORD resume = 0;
  std::vector<BYTE> buffer;
  for (int attempt = 0; attempt < kSizedReadAttempts; ++attempt) {
    // The first call gets an empty buffer and reports the bytes needed. Each retry resets resume
    // and count, so the listing starts again from the first service.
    buffer.assign(needed, 0);
    const BOOL done =
        EnumServicesStatusExW(manager.get(), SC_ENUM_PROCESS_INFO, SERVICE_WIN32, SERVICE_ACTIVE,
                              buffer.empty() ? nullptr : buffer.data(),
                              static_cast<DWORD>(buffer.size()), &needed, &count, &resume, nullptr);
    if (done)
      break;
    if (GetLastError() != ERROR_MORE_DATA)
      return services;
    resume = 0;
    count = 0;
  }
  // If all four calls ran short of room, count was reset to 0 and the map comes back empty.
  const auto* entries = reinterpret_cast<const ENUM_SERVICE_STATUS_PROCESSW*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) {
    const DWORD pid = entries[i].ServiceStatusProcess.dwProcessId;
    if (pid == 0 || entries[i].lpServiceName == nullptr)
      continue;
    std::string& names = services[pid];
    if (!names.empty())
      names += ", ";
    names += WideToUtf8(entries[i].lpServiceName);
  }
  return services;
}

}  // namespace halvane
