#pragma once
#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace halvane {

// What a piped program reports, from a thread of its own: chunks of its output and of its error
// output as they come, then its end.
struct PipedProgramEvents {
  std::function<void(std::string chunk)> output;
  std::function<void(std::string chunk)> errors;
  std::function<void()> ended;
};

// A console program started without a window and without a shell: input from NUL, output and
// error output through pipes that one thread reads without blocking (overlapped reads), so that
// Kill never waits for a pipe that some other process still holds open. Only those three
// handles are inherited.
class PipedProgram {
 public:
  PipedProgram() = default;
  ~PipedProgram();
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;

  // `program` is a path, or a name looked up with ".exe" in the folders of PATH (never in the
  // current folder). Empty when it runs, else why it could not start. One that ran before is
  // killed first.
  std::string Start(const std::string& program, const std::vector<std::string>& arguments,
                    PipedProgramEvents events);
  // Ends the process and the thread; the end is not reported.
  void Kill();
  bool Running() const;

 private:
  HANDLE process_ = nullptr;
  HANDLE stop_ = nullptr;  // tells the thread to end
  std::thread reader_;
};

}  // namespace halvane
