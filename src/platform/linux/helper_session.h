#pragma once
#include <cstddef>
#include <span>

#include "platform/linux/helper_protocol.h"

namespace halvane::helper {

// What the helper does for its requests, on the running system or, in tests, a fake.
class IHelperSystem {
 public:
  virtual ~IHelperSystem() = default;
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
};

// Reads request frames from `inFd` and writes one reply frame for each to `outFd`, until the
// input closes or a frame breaks.
ServeEnd ServeRequests(int inFd, int outFd, IHelperSystem& system);

}  // namespace halvane::helper
