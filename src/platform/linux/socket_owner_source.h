#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/linux/kernel_btf.h"
#include "platform/linux/socket_holdings_iterator.h"
#include "platform/linux/socket_owners.h"

namespace halvane {

// Which pass found the owners of the sockets.
enum class OwnerPass {
  kBpfIterator,  // the kernel's iterator over every descriptor table (SocketHoldingsIterator)
  kProcScan,     // the links <procRoot>/[pid]/fd/N (FdLinkScan)
};

// Whether the BPF iterator may be tried at all.
enum class OwnerPassChoice {
  kBpfWhenPossible,  // the iterator when it loads, the /proc scan otherwise
  kProcScanOnly,
};

struct OwnerSourceSettings {
  std::string procRoot = "/proc";
  OwnerPassChoice choice = OwnerPassChoice::kBpfWhenPossible;
  std::string btfPath = kRunningKernelBtf;
};

// The socket owners of the running system, from the fastest pass this process may use. The
// BPF iterator is tried only on the system's own /proc, by a process with the right to load
// BPF programs (CAP_BPF and CAP_PERFMON, or CAP_SYS_ADMIN) in the first PID namespace (the
// iterator gives the kernel's PIDs); it is loaded once, at the first Read or Prepare, and kept
// for every later read. Otherwise, and whenever a pass of the iterator fails, the owners come
// from the /proc scan. Both give the same owners: a socket held by several processes is
// settled the same way (see SocketOwnerIndex).
class SocketOwnerSource {
 public:
  explicit SocketOwnerSource(OwnerSourceSettings settings = {});
  ~SocketOwnerSource();
  SocketOwnerSource(const SocketOwnerSource&) = delete;
  SocketOwnerSource& operator=(const SocketOwnerSource&) = delete;

  // Loads the iterator if it is to be tried and was not yet; true when it is loaded.
  bool Prepare();

  // One pass. The /proc scan starts here and runs on a thread of its own while the caller
  // does other work; the iterator runs where Finish is called, or on a thread started here
  // when `alongside` is set. The first pass started alongside also loads the iterator on that
  // thread; the source must not be used again until Finish. A pass on a thread of its own runs
  // `afterPass` there once it has read the owners.
  class Pass;
  std::unique_ptr<Pass> Start(bool alongside = false, std::function<void()> afterPass = {});
  // One whole pass.
  SocketOwnerIndex Read();

  // The pass the last Read or Finish used (before any: the one the next would use, once
  // prepared), and why the iterator was not used ("" when it was).
  OwnerPass LastPass() const { return lastPass_; }
  const std::string& FallbackReason() const { return reason_; }
  // "bpf iterator", or "/proc scan (reason)".
  std::string Describe() const;
  // Whether the next pass is to be the iterator's: it is loaded, or, before the first pass,
  // this process may try it (the load may still fail). Not while a pass is under way.
  bool IteratorExpected() const;

 private:
  // Why the iterator is not tried in this process; "" when it may be.
  std::string ReasonNotToTry() const;
  SocketOwnerIndex ReadIterator();
  SocketOwnerIndex ReadAfterPrepare();
  SocketOwnerIndex FromHoldings(const std::vector<SocketHolding>& holdings);

  OwnerSourceSettings settings_;
  bool prepared_ = false;
  std::unique_ptr<SocketHoldingsIterator> iterator_;
  OwnerPass lastPass_ = OwnerPass::kProcScan;
  std::string reason_;
};

// A pass under way; Finish waits for it.
class SocketOwnerSource::Pass {
 public:
  virtual ~Pass() = default;
  virtual SocketOwnerIndex Finish() = 0;
};

}  // namespace halvane
