#pragma once
#include <windows.h>

#include <array>
#include <functional>
#include <string>

namespace halvane {

// The two ends of a pipe from a child: the child's, inheritable, that it writes; ours, for
// overlapped reads. Null ends when the pipe could not be made.
struct ChildPipe {
  HANDLE ours = nullptr;
  HANDLE childs = nullptr;
};
ChildPipe MakeChildPipe();

// Overlapped reads of our end of a ChildPipe, one at a time; owns the end and an event that is
// set when a read completes.
class PipeReader {
 public:
  PipeReader(HANDLE pipe, std::function<void(std::string chunk)> report);
  ~PipeReader();
  PipeReader(const PipeReader&) = delete;
  PipeReader& operator=(const PipeReader&) = delete;

  bool Open() const { return open_; }
  HANDLE Event() const { return overlapped_.hEvent; }
  // After Event() was set: reports what came and starts the next read; closed at the pipe's end.
  void Completed();

 private:
  void StartRead();

  HANDLE pipe_;
  std::function<void(std::string)> report_;
  OVERLAPPED overlapped_{};
  std::array<char, 4096> buffer_{};
  bool open_ = true;
  bool pending_ = false;
};

}  // namespace halvane
