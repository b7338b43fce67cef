#pragma once
#include <cstdint>
#include <memory>

#include "snapshot/field_values.h"
#include "snapshot/owner_details.h"
#include "snapshot/rec_text.h"

namespace halvane {

// Who a record's endpoint belongs to, so that a front end can hint at it beside an empty
// process cell.
enum class HolderKind : std::uint8_t {
  kProcess,          // the process PID names
  kUnreadableOwner,  // a process that could not be seen: no PID, Owner names its account
  kKernel,           // no process: the kernel holds the socket
  kAcceptQueue,      // no process yet: the connection waits in a listener's accept queue
};

// What a record shows of the process that owns its endpoint: one block per process and snapshot,
// shared by all its records, so a row carries one pointer where it would carry six fields.
struct ProcessRec {
  Pid PID;  // none: the process could not be seen, or no process holds the socket
  HolderKind Holder = HolderKind::kProcess;
  RecText ProcessName;
  RecText ProcessPath;  // empty: no known program file
  RecText Description;
  RecText Company;
  // When the process started, in the platform's own units (IProcessIdentity::ProcessStartTime);
  // with the PID and the program path it names the process a row command acts on. 0: unknown.
  std::uint64_t StartTime = 0;
  bool ProgramDeleted = false;  // the program file was deleted or replaced while it runs
  // Who runs it beyond its image: account, command line, parent, start time, service; null
  // when unknown.
  OwnerDetailsRef Owner;
};

// A record's shared ProcessRec. Reads through it never fail: an empty handle reads as a process
// with every field empty. Edit gives a copy of the block for this record alone.
class ProcessRef {
 public:
  ProcessRef() = default;
  explicit ProcessRef(std::shared_ptr<const ProcessRec> process) : process_(std::move(process)) {}

  const ProcessRec* operator->() const { return &**this; }
  const ProcessRec& operator*() const { return process_ ? *process_ : Empty(); }
  // Whether both share one block (or both are empty handles).
  bool SharesWith(const ProcessRef& other) const { return process_ == other.process_; }
  bool empty() const { return process_ == nullptr; }
  // The block itself, to tell blocks apart; null for an empty handle.
  const ProcessRec* get() const { return process_.get(); }

  // A block of this record's own, a copy of what it read before, to change.
  ProcessRec& Edit() {
    auto copy = std::make_shared<ProcessRec>(**this);
    ProcessRec& own = *copy;
    process_ = std::move(copy);
    return own;
  }

 private:
  static const ProcessRec& Empty() {
    static const ProcessRec kEmpty;
    return kEmpty;
  }
  std::shared_ptr<const ProcessRec> process_;
};

}  // namespace halvane
