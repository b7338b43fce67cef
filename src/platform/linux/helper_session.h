#pragma once
#include <chrono>
#include <cstddef>
#include <span>

#include "platform/linux/helper_protocol.h"

namespace halvane::helper {

// The requests that change the system, each a polkit action of its own: seeing the owners
// (org.halvane.helper, asked by pkexec) does not imply the right to end or close.
enum class GuardedAction { kEndProcess, kCloseConnection };
inline constexpr const char* kEndProcessAction = "org.halvane.end-process";
inline constexpr const char* kCloseConnectionAction = "org.halvane.close-connection";
const char* PolkitActionOf(GuardedAction action);

// How long the helper waits for the next request before it ends. The program starts it again
// when it next needs it.
inline constexpr std::chrono::milliseconds kIdleTimeout = std::chrono::minutes(5);

// What the helper does for its requests, on the running system or, in tests, a fake.
class IHelperSystem {
 public:
  virtual ~IHelperSystem() = default;
  // Whether the program the helper serves may do `action` now; asked before each such request.
  virtual bool Authorize(GuardedAction action) = 0;
  virtual OwnersReply ReadOwners() = 0;
  // Called only with values that IsValidEndProcess accepts.
  virtual EndProcessResult EndProcess(const EndProcessRequest& request) = 0;
  // Called only with values that IsValidCloseConnection accepts.
  virtual CloseConnectionResult CloseConnection(const CloseConnectionRequest& request) = 0;
};

// The helper's side of one conversation: answers each request body in turn.
class HelperSession {
 public:
  explicit HelperSession(IHelperSystem& system) : system_(system) {}
  Reply Answer(std::span<const std::byte> body);

 private:
  Reply Answer(const Request& request);

  IHelperSystem& system_;
  bool greeted_ = false;
};

// How serving the requests ended.
enum class ServeEnd {
  kInputClosed,   // the input ended between two frames: the program is done with the helper
  kBrokenFrame,   // a frame cut short, or one longer than a request can be
  kOutputClosed,  // a reply could not be written
  kIdle,          // no request came within the idle time
};

// Reads request frames from `inFd` and writes one reply frame for each to `outFd`, until the
// input closes, a frame breaks, or no request comes within `idle`.
ServeEnd ServeRequests(int inFd, int outFd, IHelperSystem& system,
                       std::chrono::milliseconds idle = kIdleTimeout);

}  // namespace halvane::helper
