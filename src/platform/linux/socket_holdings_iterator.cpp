#include "platform/linux/socket_holdings_iterator.h"

#include <linux/types.h>
#include <unistd.h>

#include <bpf/bpf.h>
#include <bpf/libbpf.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/linux/bpf/socket_holding_record.h"
#include "platform/linux/resource_error.h"
#include "platform/linux/unique_fd.h"
#include "socket_holdings.skel.h"

namespace halvane {
namespace {

// Bytes asked of the iterator per read; the kernel hands out at most its own buffer (8 pages)
// per call.
constexpr std::size_t kReadChunk = 64 * 1024;

// The first warning libbpf gave on this thread since it was cleared, for the reason a load
// failed (the later ones tell what failed in turn); libbpf writes nothing to the standard error.
thread_local std::string firstLibbpfWarning;

int KeepLibbpfWarning(libbpf_print_level level, const char* format, va_list args) {
  if (level == LIBBPF_WARN && firstLibbpfWarning.empty()) {
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    std::string_view warning(text);
    if (warning.starts_with("libbpf: "))
      warning.remove_prefix(8);
    while (warning.ends_with('\n'))
      warning.remove_suffix(1);
    firstLibbpfWarning = warning;
  }
  return 0;
}

void QuietLibbpf() {
  static std::once_flag once;
  std::call_once(once, [] { libbpf_set_print(KeepLibbpfWarning); });
}

std::string FailureText(const char* step, int error) {
  std::string text = std::string(step) + ": " + std::strerror(error);
  if (!firstLibbpfWarning.empty())
    text += " (libbpf: " + firstLibbpfWarning + ")";
  return text;
}

// Reads every record a new pass over the link gives into `bytes`; false when the pass failed,
// `error` then holding why.
bool ReadPass(int linkFd, std::vector<char>& bytes, int& error) {
  const UniqueFd pass(::bpf_iter_create(linkFd));
  if (!pass.IsOpen()) {
    error = errno;
    return false;
  }
  std::size_t filled = 0;
  for (;;) {
    if (bytes.size() < filled + kReadChunk)
      bytes.resize(filled + kReadChunk);
    const ssize_t got = ::read(pass.get(), bytes.data() + filled, kReadChunk);
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0) {
      error = errno;
      return false;
    }
    if (got == 0)
      break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return true;
}

}  // namespace

// The loaded and attached program, and the buffer its passes are read into.
class SocketHoldingsIterator::Program {
 public:
  explicit Program(socket_holdings* skeleton) : skeleton_(skeleton) {}
  ~Program() { socket_holdings__destroy(skeleton_); }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  int LinkFd() const { return ::bpf_link__fd(skeleton_->links.socket_holdings); }
  std::vector<char>& buffer() { return buffer_; }

 private:
  socket_holdings* skeleton_;
  std::vector<char> buffer_;
};

SocketHoldingsIterator::SocketHoldingsIterator(std::unique_ptr<Program> program)
    : program_(std::move(program)) {}

SocketHoldingsIterator::~SocketHoldingsIterator() = default;

std::unique_ptr<SocketHoldingsIterator> SocketHoldingsIterator::Load(const std::string& btfPath,
                                                                     std::string& reason) {
  if (::access(btfPath.c_str(), R_OK) != 0) {
    reason = "no kernel BTF at " + btfPath;
    return nullptr;
  }
  QuietLibbpf();
  firstLibbpfWarning.clear();
  bpf_object_open_opts options{};
  options.sz = sizeof options;
  // libbpf reads the kernel's own BTF once for both the fitting and the attachment; another
  // file would be read beside it.
  if (btfPath != kKernelBtfPath)
    options.btf_custom_path = btfPath.c_str();
  socket_holdings* skeleton = socket_holdings__open_opts(&options);
  if (skeleton == nullptr) {
    reason = FailureText("BPF object did not open", errno);
    return nullptr;
  }
  auto program = std::make_unique<Program>(skeleton);
  if (const int error = socket_holdings__load(skeleton); error != 0) {
    reason = FailureText("BPF program did not load", -error);
    return nullptr;
  }
  if (const int error = socket_holdings__attach(skeleton); error != 0) {
    reason = FailureText("BPF iterator did not attach", -error);
    return nullptr;
  }
  return std::unique_ptr<SocketHoldingsIterator>(new SocketHoldingsIterator(std::move(program)));
}

std::optional<std::vector<SocketHolding>> SocketHoldingsIterator::Read(std::string& reason) {
  std::vector<char>& bytes = program_->buffer();
  int error = 0;
  if (!ReadPass(program_->LinkFd(), bytes, error)) {
    ThrowIfOutOfResources(error);
    reason = std::string("BPF iterator could not be read: ") + std::strerror(error);
    return std::nullopt;
  }
  std::vector<SocketHolding> holdings(bytes.size() / sizeof(socket_holding_record));
  for (std::size_t i = 0; i < holdings.size(); ++i) {
    socket_holding_record record;
    std::memcpy(&record, bytes.data() + i * sizeof record, sizeof record);
    holdings[i] = {record.inode, record.tgid};
  }
  return holdings;
}

}  // namespace halvane
