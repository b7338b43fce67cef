#include "platform/linux/bpf_iter_pass.h"

#include <unistd.h>

#include <bpf/bpf.h>
#include <bpf/libbpf.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string_view>

#include "platform/linux/unique_fd.h"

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

}  // namespace

void StartKeepingLibbpfWarning() {
  static std::once_flag once;
  std::call_once(once, [] { libbpf_set_print(KeepLibbpfWarning); });
  firstLibbpfWarning.clear();
}

std::string LibbpfFailureText(const char* step, int error) {
  std::string text = std::string(step) + ": " + std::strerror(error);
  if (!firstLibbpfWarning.empty())
    text += " (libbpf: " + firstLibbpfWarning + ")";
  return text;
}

bool ReadIteratorPass(int linkFd, std::vector<std::byte>& bytes, int& error) {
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

}  // namespace halvane
