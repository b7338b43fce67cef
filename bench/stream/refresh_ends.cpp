/*
 * Reads a stream's bytes in pieces of any size, split into lines, and sums snapshot and delta
 * lines into refreshes. Feed carries a partial line's head, tail and byte count across calls.
 * EndLine judges each whole line by its first and last 64 bytes and closes the refresh when the
 * tail does not end in "more":true.
 */
#include "stream/refresh_ends.h"

#include <cstdlib>

namespace halvane::bench {
namespace {

constexpr std::size_t kKept = 64;  // bytes kept of a line's start and of its end

void KeepLast(std::string& tail, std::string_view more) {
  // Only the last kKept bytes of a long part are appended, so the erase below never shifts more
  // than twice kKept.
  tail.append(more.size() > kKept ? more.substr(more.size() - kKept) : more);
  if (tail.size() > kKept)
    tail.erase(0, tail.size() - kKept);
}

}  // namespace

std::vector<StreamRefresh> RefreshEnds::Feed(std::string_view piece) {
  ended_.clear();
  while (!piece.empty()) {
    const std::size_t newline = piece.find('\n');
    const std::string_view part = piece.substr(0, newline);
    if (head_.size() < kKept)
      head_.append(part.substr(0, kKept - head_.size()));
    KeepLast(tail_, part);
    lineBytes_ += part.size();
    // With no newline the line goes on in the next piece, so its head, tail and count are kept.
    if (newline == std::string_view::npos)
      break;
    // The newline counts toward the line's bytes.
    ++lineBytes_;
    EndLine();
    piece.remove_prefix(newline + 1);
  }
  return ended_;
}

void RefreshEnds::EndLine() {
  const bool snapshot = head_.starts_with(R"({"type":"snapshot")");
  const bool delta = head_.starts_with(R"({"type":"delta")");
  if (snapshot || delta) {
    current_.snapshot = snapshot;
    ++current_.lines;
    current_.bytes += lineBytes_;
    if (const std::size_t at = head_.find(R"("refresh":)"); at != std::string::npos)
      current_.number = std::strtoull(head_.c_str() + at + 10, nullptr, 10);
    if (!tail_.ends_with(R"("more":true})")) {
      ended_.push_back(current_);
      current_ = {};
    }
  }
  head_.clear();
  tail_.clear();
  lineBytes_ = 0;
}

}  // namespace halvane::bench
