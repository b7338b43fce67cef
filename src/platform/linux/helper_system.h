#pragma once
#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/linux/helper_session.h"
#include "platform/linux/polkit_authority.h"
#include "platform/linux/socket_owner_source.h"

namespace halvane::helper {

// The helper's work on the running system (or a system under `root`): the owners from one pass
// over every process's descriptors (the kernel's BPF iterator, loaded once and kept for every
// request, where the kernel offers it; else the /proc scan), with each owner's name, program and
// start time; ending a process only while its PID, program and start time all still match;
// closing a TCP connection only while its socket is still the one the user saw. Either is done
// only when polkit allows it to `subject`, the program the helper serves; a root subject
// could do both itself and is not asked about, and without a subject nothing is done.
class LinuxHelperSystem final : public IHelperSystem {
 public:
  // How long ending a process waits for it to be gone.
  static constexpr std::chrono::milliseconds kExitWait{1000};

  explicit LinuxHelperSystem(std::optional<PolkitSubject> subject, std::filesystem::path root = "/")
      : subject_(subject),
        root_(std::move(root)),
        owners_(OwnerSourceSettings{(root_ / "proc").string()}) {}

  // Loads the owner iterator now, while the helper still has the rights to; true when it did.
  bool Prepare() { return owners_.Prepare(); }
  bool Authorize(GuardedAction action) override;
  OwnersReply ReadOwners() override;
  EndProcessResult EndProcess(const EndProcessRequest& request) override;
  CloseConnectionResult CloseConnection(const CloseConnectionRequest& request) override;

 private:
  std::optional<PolkitSubject> subject_;
  std::filesystem::path root_;
  SocketOwnerSource owners_;
};

}  // namespace halvane::helper
