/*
 * Routes UTF-8 output to a Windows handle. Utf8HandleBuffer gathers text in pending_ and writes it
 * out at 16 KiB, on sync, or when destroyed. For a console, WritePending converts the longest
 * whole-character prefix to UTF-16 and keeps a cut sequence for the next write; other handles get
 * the bytes as they are. UseUtf8StandardStreams puts such buffers under std::cout and std::cerr.
 */
#include "platform/windows/console_output.h"

#include <iostream>

#include "platform/windows/wide_text.h"

namespace halvane {
namespace {

constexpr std::size_t kFlushAt = 16 * 1024;
// Each WriteFile call is capped at 1 MiB, so longer text goes out in several calls.
constexpr DWORD kLargestWrite = 1 << 20;

bool IsConsoleHandle(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, which tells consoles apart from files and
  // pipes.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// The length of the UTF-8 sequence a lead byte starts, or 1 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead) {
  // 0xC0, 0xC1 and bytes above 0xF4 never lead a valid sequence, so they count as one byte; for
  // example 0xE2 gives 3.
  if (lead >= 0xF0 && lead <= 0xF4)
    return 4;
  if (lead >= 0xE0)
    return lead <= 0xEF ? 3 : 1;
  if (lead >= 0xC2)
    return 2;
  return 1;
}

bool WriteAllBytes(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), kLargestWrite));
    if (!WriteFile(handle, bytes.data(), chunk, &written, nullptr) || written == 0)
      return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool WriteAllToConsole(HANDLE handle, const std::wstring& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
    if (!WriteConsoleW(handle, text.data() + done, chunk, &written, nullptr) || written == 0)
      return false;
    done += written;
  }
  return true;
}

}  // namespace

std::size_t WholeUtf8Prefix(std::string_view text) {
  // Only the last three bytes can begin a sequence that runs past the end.
  const std::size_t first = text.size() > 3 ? text.size() - 3 : 0;
  for (std::size_t i = text.size(); i > first; --i) {
    const auto byte = static_cast<unsigned char>(text[i - 1]);
    if ((byte & 0xC0) == 0x80)
      continue;  // a continuation byte: its lead comes earlier
    // For example, "a" followed by 0xE2 0x82: 0x82 is skipped, and 0xE2 at index 1 needs 3 bytes;
    // since 1 + 3 > 3, the prefix is 1.
    return i - 1 + SequenceLength(byte) > text.size() ? i - 1 : text.size();
  }
  return text.size();
}

Utf8HandleBuffer::Utf8HandleBuffer(HANDLE handle)
    : handle_(handle), console_(IsConsoleHandle(handle)) {}

Utf8HandleBuffer::~Utf8HandleBuffer() {
  WritePending();
}

Utf8HandleBuffer::int_type Utf8HandleBuffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof()))
    return sync() == 0 ? traits_type::not_eof(ch) : traits_type::eof();
  pending_.push_back(traits_type::to_char_type(ch));
  if (pending_.size() >= kFlushAt && !WritePending())
    return traits_type::eof();
  return ch;
}

std::streamsize Utf8HandleBuffer::xsputn(const char* text, std::streamsize count) {
  pending_.append(text, static_cast<std::size_t>(count));
  if (pending_.size() >= kFlushAt && !WritePending())
    return 0;
  return count;
}

int Utf8HandleBuffer::sync() {
  return WritePending() ? 0 : -1;
}

bool Utf8HandleBuffer::WritePending() {
  if (pending_.empty())
    return true;
  if (!console_) {
    const bool written = WriteAllBytes(handle_, pending_);
    // The bytes are dropped even after a failed write, so a broken handle is not retried with the
    // same text.
    pending_.clear();
    return written;
  }
  const std::size_t whole = WholeUtf8Prefix(pending_);
  const bool written =
      WriteAllToConsole(handle_, Utf8ToWide(std::string_view(pending_).substr(0, whole)));
  // Only the written prefix is removed; an incomplete tail of up to three bytes stays for the next
  // call.
  pending_.erase(0, whole);
  return written;
}

void UseUtf8StandardStreams() {
  // Never freed: the standard streams are flushed at exit, after every other static is gone.
  static auto* const output = new Utf8HandleBuffer(GetStdHandle(STD_OUTPUT_HANDLE));
  static auto* const errors = new Utf8HandleBuffer(GetStdHandle(STD_ERROR_HANDLE));
  std::cout.rdbuf(output);
  std::cerr.rdbuf(errors);
}

}  // namespace halvane
