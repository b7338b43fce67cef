#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace halvane {

// What the BPF iterators share: libbpf kept quiet, the reason a step failed, and one pass read.

// Makes libbpf keep its first warning on the calling thread instead of printing it, and forgets
// the one kept before.
void StartKeepingLibbpfWarning();

// "<step>: <error text>", with libbpf's first warning since StartKeepingLibbpfWarning when it
// gave one.
std::string LibbpfFailureText(const char* step, int error);

// Reads every byte a new pass over the attached iterator link gives into `bytes` (resized to
// what came); false when the pass failed, `error` then holding the errno.
bool ReadIteratorPass(int linkFd, std::vector<std::byte>& bytes, int& error);

}  // namespace halvane
