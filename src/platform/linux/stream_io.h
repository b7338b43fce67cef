#pragma once
#include <cstddef>
#include <span>

namespace halvane {

// Reads until `buffer` is full or the input ends; the number of bytes read. Interrupted calls
// are repeated; an error counts as the end of the input.
std::size_t ReadFully(int fd, std::span<std::byte> buffer);

// Writes all of `bytes`; false when the other end has gone or the write fails. A socket is
// written without raising SIGPIPE.
bool WriteFully(int fd, std::span<const std::byte> bytes);

}  // namespace halvane
