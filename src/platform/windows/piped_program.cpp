#include "platform/windows/piped_program.h"

#include <array>
#include <memory>

#include "platform/windows/command_line.h"
#include "platform/windows/environment_variable.h"
#include "platform/windows/owned_handle.h"
#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

constexpr DWORD kChunkBytes = 4096;

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length ? WideToUtf8(std::wstring_view(text, length)) : std::string();
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : message;
}

bool IsBareName(const std::wstring& program) {
  return program.find_first_of(L"\\/:") == std::wstring::npos;
}

// A bare name in the folders of PATH only; a path as it is. Empty when none was found.
std::wstring ProgramFile(const std::wstring& program) {
  if (!IsBareName(program))
    return program;
  const std::wstring path = Utf8ToWide(EnvironmentVariable("PATH").value_or(""));
  if (path.empty())
    return {};
  std::array<wchar_t, MAX_PATH * 4> found{};
  const DWORD length = SearchPathW(path.c_str(), program.c_str(), L".exe",
                                   static_cast<DWORD>(found.size()), found.data(), nullptr);
  return length > 0 && length < found.size() ? std::wstring(found.data(), length) : std::wstring();
}

struct Pipe {
  HANDLE read = nullptr;
  HANDLE write = nullptr;  // inheritable, for the child
};

bool MakePipe(Pipe& pipe) {
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  if (!CreatePipe(&pipe.read, &pipe.write, &inheritable, 0))
    return false;
  SetHandleInformation(pipe.read, HANDLE_FLAG_INHERIT, 0);
  return true;
}

void ReadAll(HANDLE pipe, const std::function<void(std::string)>& report) {
  std::array<char, kChunkBytes> buffer{};
  DWORD got = 0;
  while (ReadFile(pipe, buffer.data(), kChunkBytes, &got, nullptr) && got > 0)
    report(std::string(buffer.data(), got));
}

// The attribute list that lets the child inherit exactly `handles`.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_ = std::make_unique<char[]>(size);
    list_ = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.get());
    ready_ = InitializeProcThreadAttributeList(list_, 1, 0, &size) &&
             UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                       handles_.size() * sizeof(HANDLE), nullptr, nullptr);
  }
  ~InheritedHandles() { DeleteProcThreadAttributeList(list_); }
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;
  LPPROC_THREAD_ATTRIBUTE_LIST List() const { return ready_ ? list_ : nullptr; }

 private:
  std::vector<HANDLE> handles_;
  std::unique_ptr<char[]> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
  bool ready_ = false;
};

}  // namespace

PipedProgram::~PipedProgram() {
  Kill();
}

std::string PipedProgram::Start(const std::string& program,
                                const std::vector<std::string>& arguments,
                                PipedProgramEvents events) {
  Kill();
  const std::wstring wideProgram = Utf8ToWide(program);
  const std::wstring file = ProgramFile(wideProgram);
  if (file.empty())
    return SystemMessage(ERROR_FILE_NOT_FOUND);
  std::vector<std::wstring> wideArguments;
  for (const std::string& argument : arguments)
    wideArguments.push_back(Utf8ToWide(argument));
  std::wstring commandLine = CommandLineOf(wideProgram, wideArguments);

  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  const OwnedHandle input(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      &inheritable, OPEN_EXISTING, 0, nullptr));
  Pipe output, errors;
  if (input.get() == INVALID_HANDLE_VALUE || !MakePipe(output) || !MakePipe(errors))
    return SystemMessage(GetLastError());
  const OwnedHandle outputRead(output.read), outputWrite(output.write);
  const OwnedHandle errorsRead(errors.read), errorsWrite(errors.write);

  const InheritedHandles inherited({input.get(), output.write, errors.write});
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = output.write;
  startup.StartupInfo.hStdError = errors.write;
  startup.lpAttributeList = inherited.List();
  const DWORD flags =
      CREATE_NO_WINDOW | (startup.lpAttributeList ? EXTENDED_STARTUPINFO_PRESENT : 0);
  PROCESS_INFORMATION started{};
  if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags, nullptr,
                      nullptr, &startup.StartupInfo, &started))
    return SystemMessage(GetLastError());
  CloseHandle(started.hThread);
  process_ = started.hProcess;

  // The pipes' write ends close here when the function returns: the reads end with the child.
  HANDLE out = nullptr, err = nullptr;
  DuplicateHandle(GetCurrentProcess(), outputRead.get(), GetCurrentProcess(), &out, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  DuplicateHandle(GetCurrentProcess(), errorsRead.get(), GetCurrentProcess(), &err, 0, FALSE,
                  DUPLICATE_SAME_ACCESS);
  watcher_ = std::thread([out, err, process = process_, events = std::move(events)] {
    const OwnedHandle outOwned(out), errOwned(err);
    std::thread errorReader([&] { ReadAll(err, events.errors); });
    ReadAll(out, events.output);
    errorReader.join();
    WaitForSingleObject(process, INFINITE);
    events.ended();
  });
  return {};
}

void PipedProgram::Kill() {
  if (process_ == nullptr)
    return;
  TerminateProcess(process_, 1);
  if (watcher_.joinable())
    watcher_.join();
  CloseHandle(process_);
  process_ = nullptr;
}

bool PipedProgram::Running() const {
  return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

}  // namespace halvane
