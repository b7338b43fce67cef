#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace halvane {

// The connection stream (docs/stream-protocol.md): JSON Lines from `halvane-cli --stream`.
inline constexpr std::int64_t kStreamProtocol = 1;

// No line of the stream is longer; a reader refuses longer ones.
inline constexpr std::size_t kMaxStreamLineBytes = std::size_t{64} << 20;
// Rows (or removed keys) per line: a refresh with more spreads over several lines.
inline constexpr std::size_t kStreamItemsPerLine = 500;

inline constexpr std::string_view kStreamHeaderType = "header";
inline constexpr std::string_view kStreamSnapshotType = "snapshot";
inline constexpr std::string_view kStreamDeltaType = "delta";
// The member that names a row's occurrence of its key.
inline constexpr std::string_view kStreamOccurrenceName = "Occurrence";

}  // namespace halvane
