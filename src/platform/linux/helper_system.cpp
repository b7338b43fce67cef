/*
 * Carries out the helper's requests on the system under root_. Authorize asks polkit about the
 * subject, except that a root subject is always allowed and a missing subject is always refused.
 * ReadOwners joins one owner pass with each owning process's start time, name and program path.
 * EndProcess and CloseConnection pass the work to the kill and socket-destroy routines, and
 * EndProcess maps the kill outcome onto the protocol's results.
 */
#include "platform/linux/helper_system.h"

#include <unordered_set>

#include "platform/linux/process_snapshot.h"
#include "platform/linux/process_start_time.h"
#include "platform/linux/process_terminate.h"
#include "platform/linux/program_path.h"
#include "platform/linux/socket_destroy.h"

namespace halvane::helper {
namespace {

// Text over the limit is dropped rather than cut short: a 5000-byte path against a 4096-byte limit
// arrives as an empty string.
std::string Limited(std::string text, std::size_t maxBytes) {
  if (text.size() > maxBytes)
    text.clear();
  return text;
}

}  // namespace

bool LinuxHelperSystem::Authorize(GuardedAction action) {
  if (!subject_)
    return false;
  if (subject_->uid == 0)
    return true;
  return CheckPolkitAuthorization(*subject_, PolkitActionOf(action)) == PolkitAnswer::kAllowed;
}

OwnersReply LinuxHelperSystem::ReadOwners() {
  const std::unique_ptr<LinuxProcessSnapshot> names = LinuxProcessSnapshot::Take(root_);
  const SocketOwnerIndex index = owners_.Read();
  OwnersReply reply;
  reply.complete = index.Complete();
  std::unordered_set<std::uint32_t> described;
  // Each holding adds a socket entry, but a PID's facts are added once: a process holding three
  // sockets gives three socket entries and one process entry.
  for (const SocketHolding& holding : index.Owners()) {
    reply.sockets.push_back({holding.inode, holding.pid});
    if (!described.insert(holding.pid).second)
      continue;
    ProcessFacts& facts = reply.processes.emplace_back();
    facts.pid = holding.pid;
    // A start time that cannot be read is sent as 0.
    facts.startTime = ReadProcessStartTime(root_, holding.pid).value_or(0);
    facts.imageName = Limited(names->GetProcessNameByPid(holding.pid), kMaxNameBytes);
    facts.programPath = Limited(ReadProgramPath(root_, holding.pid), kMaxPathBytes);
  }
  return reply;
}

EndProcessResult LinuxHelperSystem::EndProcess(const EndProcessRequest& request) {
  switch (
      KillProcessStartedAt(request.pid, request.programPath, request.startTime, kExitWait, root_)) {
    case KillOutcome::Signalled:
      return EndProcessResult::kEnded;
    case KillOutcome::CannotOpen:
      return EndProcessResult::kNoSuchProcess;
    case KillOutcome::ProgramChanged:
      return EndProcessResult::kProgramChanged;
    case KillOutcome::Refused:
      // Refused, and any outcome the switch does not name, ends as kRefused.
      break;
  }
  return EndProcessResult::kRefused;
}

CloseConnectionResult LinuxHelperSystem::CloseConnection(const CloseConnectionRequest& request) {
  return DestroyTcpConnection(request);
}

}  // namespace halvane::helper
