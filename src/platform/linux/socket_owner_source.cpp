#include "platform/linux/socket_owner_source.h"

#include <fcntl.h>

#include <future>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/linux/capabilities.h"
#include "platform/linux/root_files.h"
#include "platform/linux/unique_fd.h"

namespace halvane {
namespace {

// Whether this process sees PIDs as the kernel gives them: its "NSpid:" line in
// <procRoot>/self/status names one PID (one namespace level) or is missing (older kernels).
bool InFirstPidNamespace(const std::string& procRoot) {
  const std::string status = ReadFileBytes(procRoot + "/self/status", 64 * 1024);
  const std::size_t at = status.find("\nNSpid:");
  if (at == std::string::npos)
    return true;
  std::string_view line(status);
  line = line.substr(at + 7);
  line = line.substr(0, line.find('\n'));
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos)
    return true;
  line = line.substr(first);
  return line.find_first_of(" \t") == std::string_view::npos;
}

// A /proc scan under way on FdLinkScan's own thread.
class ScanPass final : public SocketOwnerSource::Pass {
 public:
  explicit ScanPass(const std::string& procRoot) : scan_(procRoot) {}
  SocketOwnerIndex Finish() override { return SocketOwnerIndex::Collect(scan_); }

 private:
  FdLinkScan scan_;
};

// A pass of the iterator (or its fallback), on a thread of its own or, without one, in Finish.
class DeferredPass final : public SocketOwnerSource::Pass {
 public:
  template <typename Read>
  DeferredPass(Read read, bool alongside) {
    if (alongside) {
      try {
        result_ = std::async(std::launch::async, read);
        return;
      } catch (const std::system_error&) {
        // No thread: the pass runs in Finish.
      }
    }
    result_ = std::async(std::launch::deferred, read);
  }
  SocketOwnerIndex Finish() override { return result_.get(); }

 private:
  std::future<SocketOwnerIndex> result_;
};

SocketOwnerIndex ThenRun(SocketOwnerIndex owners, const std::function<void()>& then) {
  if (then)
    then();
  return owners;
}

}  // namespace

SocketOwnerSource::SocketOwnerSource(OwnerSourceSettings settings)
    : settings_(std::move(settings)) {}

SocketOwnerSource::~SocketOwnerSource() = default;

std::string SocketOwnerSource::ReasonNotToTry() const {
  if (settings_.choice == OwnerPassChoice::kProcScanOnly)
    return "chosen";
  if (settings_.procRoot != "/proc")
    return "not the system's /proc";
  if (!MayLoadBpfIterators())
    return "no right to load BPF programs";
  if (!InFirstPidNamespace(settings_.procRoot))
    return "in a PID namespace of its own";
  return "";
}

bool SocketOwnerSource::Prepare() {
  if (!prepared_) {
    prepared_ = true;
    reason_ = ReasonNotToTry();
    if (reason_.empty())
      iterator_ = SocketHoldingsIterator::Load(settings_.btfPath, reason_);
    lastPass_ = iterator_ ? OwnerPass::kBpfIterator : OwnerPass::kProcScan;
  }
  return iterator_ != nullptr;
}

std::unique_ptr<SocketOwnerSource::Pass> SocketOwnerSource::Start(bool alongside,
                                                                  std::function<void()> afterPass) {
  if (!prepared_ && alongside) {
    // The first pass loads the iterator on its own thread too: reading the kernel's BTF takes
    // a while.
    return std::make_unique<DeferredPass>(
        [this, afterPass] { return ThenRun(ReadAfterPrepare(), afterPass); }, true);
  }
  if (!Prepare()) {
    lastPass_ = OwnerPass::kProcScan;
    return std::make_unique<ScanPass>(settings_.procRoot);
  }
  return std::make_unique<DeferredPass>(
      [this, afterPass] { return ThenRun(ReadIterator(), afterPass); }, alongside);
}

SocketOwnerIndex SocketOwnerSource::ReadAfterPrepare() {
  if (Prepare())
    return ReadIterator();
  return SocketOwnerIndex::Scan(settings_.procRoot);
}

SocketOwnerIndex SocketOwnerSource::Read() {
  return Start()->Finish();
}

SocketOwnerIndex SocketOwnerSource::ReadIterator() {
  std::optional<std::vector<SocketHolding>> holdings = iterator_->Read(reason_);
  if (!holdings) {
    lastPass_ = OwnerPass::kProcScan;
    return SocketOwnerIndex::Scan(settings_.procRoot);
  }
  lastPass_ = OwnerPass::kBpfIterator;
  reason_.clear();
  SocketOwnerIndex owners = FromHoldings(*holdings);
  owners.NoteBoundOnlyTcpSockets(iterator_->BoundOnlyTcpSockets() != 0);
  return owners;
}

SocketOwnerIndex SocketOwnerSource::FromHoldings(const std::vector<SocketHolding>& holdings) {
  const UniqueFd procDir(::open(settings_.procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // The kernel's pass sees every process, whatever the rights to their /proc entries.
  return SocketOwnerIndex::Settle(holdings, procDir.get(), true);
}

bool SocketOwnerSource::IteratorExpected() const {
  return prepared_ ? iterator_ != nullptr : ReasonNotToTry().empty();
}

std::string SocketOwnerSource::Describe() const {
  if (lastPass_ == OwnerPass::kBpfIterator)
    return "bpf iterator";
  return reason_.empty() ? "/proc scan" : "/proc scan (" + reason_ + ")";
}

}  // namespace halvane
