#pragma once
#include <memory>

#include "snapshot/rec_text.h"

namespace halvane {

// Who runs the process that owns an endpoint, beyond its image: one block per process and
// snapshot, shared by all its rows. Each text is empty when unknown.
struct OwnerDetails {
  RecText User;         // the account
  RecText CommandLine;  // the arguments as one line
  RecText ParentPID;
  RecText ParentName;
  RecText Started;  // the start time as local time, "yyyy-mm-dd hh:mm:ss"
  RecText Service;  // the service, container or app that runs it
};

using OwnerDetailsRef = std::shared_ptr<const OwnerDetails>;

}  // namespace halvane
