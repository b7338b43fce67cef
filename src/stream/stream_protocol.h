#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace halvane {

// The connection stream (docs/stream-protocol.md): JSON Lines from `halvane-cli --stream`.
inline constexpr std::int64_t kStreamProtocol = 1;

// Rows (or removed keys) per line: a refresh with more spreads over several lines.
inline constexpr std::size_t kStreamItemsPerLine = 500;

// The longest a text field is written, in bytes as written (escaped), "…" included: a longer
// text is cut and ends in kStreamCutMark. The event lines keep the same sizes.
inline constexpr std::size_t kMaxStreamCommandLineBytes = 4096;
inline constexpr std::size_t kMaxStreamPathBytes = 4096;
inline constexpr std::size_t kMaxStreamTextBytes = 256;             // every other text field
inline constexpr std::string_view kStreamCutMark = "\xE2\x80\xA6";  // U+2026, "…"

// The longest row the writer can write: the two long fields, up to 30 other fields, their names
// and the occurrence (a test writes the worst row and checks it fits).
inline constexpr std::size_t kMaxStreamRowBytes =
    kMaxStreamCommandLineBytes + kMaxStreamPathBytes + 30 * (kMaxStreamTextBytes + 32);
// The longest line: a full line of the longest rows and the line's own members. A reader
// refuses longer ones without keeping them.
inline constexpr std::size_t kMaxStreamLineBytes =
    kStreamItemsPerLine * (kMaxStreamRowBytes + 1) + 4096;
// The longest event line (`--events`): one row and the line's own members.
inline constexpr std::size_t kMaxEventLineBytes = 16 * 1024;

inline constexpr std::string_view kStreamHeaderType = "header";
inline constexpr std::string_view kStreamSnapshotType = "snapshot";
inline constexpr std::string_view kStreamDeltaType = "delta";
// The member that names a row's occurrence of its key.
inline constexpr std::string_view kStreamOccurrenceName = "Occurrence";

}  // namespace halvane
