#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace halvane::bench {

// halvane-churn as a child process: started, waited for until its load is open, and stopped
// by closing its standard input. It dies with this process too.
class ChurnProcess {
 public:
  ChurnProcess() = default;
  ChurnProcess(const ChurnProcess&) = delete;
  ChurnProcess& operator=(const ChurnProcess&) = delete;
  ~ChurnProcess() { Stop(); }

  // Starts `program` with `args` and waits at most `maxSeconds` for its "ready"; empty on
  // success, otherwise what went wrong.
  std::string Start(const std::string& program, const std::vector<std::string>& args,
                    double maxSeconds);
  // True while it runs.
  bool Running();
  // Ends it and waits for it.
  void Stop();

 private:
  std::string AwaitReady(int output, double maxSeconds);

  pid_t pid_ = -1;
  int input_ = -1;  // its standard input; closing it ends the load
};

// The directory this program was started from, with a trailing '/'.
std::string OwnDirectory();

}  // namespace halvane::bench
