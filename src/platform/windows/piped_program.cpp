/*
 * Starts a console program with redirected standard handles and follows it from one thread. Start
 * resolves the program file, opens NUL for input and two named pipes for output, and lets the
 * child inherit just those three handles. It then hands the process, a stop event and the pipes'
 * read ends to Watch on reader_. Kill terminates the process, sets the event and joins the thread
 * before it closes those handles.
 */
#include "platform/windows/piped_program.h"

#include <array>
#include <memory>

#include "platform/windows/command_line.h"
#include "platform/windows/environment_variable.h"
#include "platform/windows/owned_handle.h"
#include "platform/windows/pipe_reader.h"
#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

constexpr DWORD kDrainMs = 500;

std::string SystemMessage(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text, hence the LocalFree. The
  // trailing CR LF is trimmed, and an error with no text becomes "error " followed by its number.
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
  // When the buffer is too small, SearchPathW returns the size it needs. So a length of 1040
  // (MAX_PATH * 4) or more counts as not found, as does 0.
  std::array<wchar_t, MAX_PATH * 4> found{};
  const DWORD length = SearchPathW(path.c_str(), program.c_str(), L".exe",
                                   static_cast<DWORD>(found.size()), found.data(), nullptr);
  return length > 0 && length < found.size() ? std::wstring(found.data(), length) : std::wstring();
}

// Reads both pipes until they close and reports the end once the process ended; a pipe that
// outlives the process (a program it started holds it) is read until it stays quiet kDrainMs.
void Watch(HANDLE process, HANDLE stop, ChildPipe output, ChildPipe errors,
           const PipedProgramEvents& events) {
  PipeReader outputReader(output.ours, events.output);
  PipeReader errorsReader(errors.ours, events.errors);
  bool ended = false;
  for (;;) {
    // The list is rebuilt each turn because the process and the pipes drop out as they end. stop
    // stays first, so it wins when several handles are set at once.
    std::vector<HANDLE> waits{stop};
    if (!ended)
      waits.push_back(process);
    for (const PipeReader* reader : {&outputReader, &errorsReader}) {
      if (reader->Open())
        waits.push_back(reader->Event());
    }
    if (ended && waits.size() == 1)
      break;
    const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(waits.size()), waits.data(),
                                                FALSE, ended ? kDrainMs : INFINITE);
    // Once the process has ended, a pipe quiet for kDrainMs ends the watch, and the end is still
    // reported.
    if (result == WAIT_TIMEOUT)
      break;
    const std::size_t index = result - WAIT_OBJECT_0;
    // WAIT_FAILED or an abandoned wait falls outside the list and is handled like stop.
    if (index >= waits.size() || waits[index] == stop)
      return;  // killed: the end goes unreported
    if (waits[index] == process)
      ended = true;
    else
      (waits[index] == outputReader.Event() ? outputReader : errorsReader).Completed();
  }
  events.ended();
}

// The attribute list that lets the child inherit exactly `handles`.
class InheritedHandles {
 public:
  // The first call only reports the size the list needs. handles_ is kept as a member because the
  // list refers to its storage until the list is deleted.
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
  // Null when either call failed, which makes Start fail.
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
  const ChildPipe output = MakeChildPipe();
  const ChildPipe errors = MakeChildPipe();
  // The child's ends close when this returns; the reads end with the child's copies.
  const OwnedHandle outputChilds(output.childs), errorsChilds(errors.childs);
  const InheritedHandles inherited({input.get(), output.childs, errors.childs});
  // The error is read before CloseHandle can change it. Our pipe ends are closed here because no
  // PipeReader owns them yet; the child's ends and the input close through their OwnedHandles.
  const auto fail = [&] {
    const std::string failure = SystemMessage(GetLastError());
    for (HANDLE ours : {output.ours, errors.ours}) {
      if (ours != nullptr)
        CloseHandle(ours);
    }
    return failure;
  };
  if (input.get() == INVALID_HANDLE_VALUE || output.ours == nullptr || errors.ours == nullptr ||
      inherited.List() == nullptr)
    return fail();
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof(startup);
  startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
  startup.StartupInfo.hStdInput = input.get();
  startup.StartupInfo.hStdOutput = output.childs;
  startup.StartupInfo.hStdError = errors.childs;
  startup.lpAttributeList = inherited.List();
  PROCESS_INFORMATION started{};
  // The resolved file is passed apart from the command line, so it is what runs. TRUE together
  // with the attribute list inherits only the listed handles.
  if (!CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                      CREATE_NO_WINDOW | EXTENDED_STARTUPINFO_PRESENT, nullptr, nullptr,
                      &startup.StartupInfo, &started))
    return fail();
  CloseHandle(started.hThread);
  process_ = started.hProcess;
  stop_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  // The thread gets copies of the handles; the PipeReaders inside Watch own and close our pipe
  // ends.
  reader_ =
      std::thread([process = process_, stop = stop_, output, errors, events = std::move(events)] {
        Watch(process, stop, output, errors, events);
      });
  return {};
}

void PipedProgram::Kill() {
  if (process_ == nullptr)
    return;
  TerminateProcess(process_, 1);
  SetEvent(stop_);
  if (reader_.joinable())
    reader_.join();
  CloseHandle(stop_);
  CloseHandle(process_);
  stop_ = nullptr;
  process_ = nullptr;
}

bool PipedProgram::Running() const {
  // A zero wait that times out means the process has not ended. A process that ended by itself
  // keeps process_ until Kill or the next Start.
  return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

}  // namespace halvane
