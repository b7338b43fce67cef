#pragma once
#include <memory>

#include "snapshot/field_values.h"
#include "snapshot/rec_text.h"

namespace halvane {

// Who runs the process that owns an endpoint, beyond its image: one block per process and
// snapshot, shared by all its rows. Each text is empty and each value none when unknown.
struct OwnerDetails {
  RecText User;         // the account
  RecText CommandLine;  // the arguments as one line
  Pid ParentPID;
  RecText ParentName;
  std::optional<LocalTime> Started;
  RecText Service;  // the service, container or app that runs it
};

using OwnerDetailsRef = std::shared_ptr<const OwnerDetails>;

}  // namespace halvane
