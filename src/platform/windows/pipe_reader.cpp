#include "platform/windows/pipe_reader.h"

#include <atomic>

namespace halvane {
namespace {

std::wstring UniquePipeName() {
  static std::atomic<unsigned> made{0};
  return L"\\\\.\\pipe\\halvane-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(++made);
}

}  // namespace

// A named pipe, since anonymous ones cannot be read overlapped; the first and only instance of
// its name, so nothing else can stand in for it, and no client from another machine.
ChildPipe MakeChildPipe() {
  const std::wstring name = UniquePipeName();
  ChildPipe pipe;
  pipe.ours = CreateNamedPipeW(
      name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0, 4096, 0,
      nullptr);
  if (pipe.ours == INVALID_HANDLE_VALUE)
    return {};
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  pipe.childs =
      CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inheritable, OPEN_EXISTING, 0, nullptr);
  if (pipe.childs == INVALID_HANDLE_VALUE) {
    CloseHandle(pipe.ours);
    return {};
  }
  return pipe;
}

PipeReader::PipeReader(HANDLE pipe, std::function<void(std::string chunk)> report)
    : pipe_(pipe), report_(std::move(report)) {
  overlapped_.hEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  StartRead();
}

PipeReader::~PipeReader() {
  if (pending_) {
    CancelIo(pipe_);
    DWORD got = 0;
    GetOverlappedResult(pipe_, &overlapped_, &got, TRUE);  // the buffer is ours again
  }
  CloseHandle(pipe_);
  CloseHandle(overlapped_.hEvent);
}

void PipeReader::StartRead() {
  ResetEvent(overlapped_.hEvent);
  if (ReadFile(pipe_, buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr, &overlapped_) ||
      GetLastError() == ERROR_IO_PENDING) {
    pending_ = true;  // the event is set when it completes, at once or later
    return;
  }
  open_ = false;  // the child's end is closed
  SetEvent(overlapped_.hEvent);
}

void PipeReader::Completed() {
  if (!open_)
    return;
  pending_ = false;
  DWORD got = 0;
  if (!GetOverlappedResult(pipe_, &overlapped_, &got, FALSE)) {
    open_ = false;
    return;
  }
  if (got > 0)
    report_(std::string(buffer_.data(), got));
  StartRead();
}

}  // namespace halvane
