#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace halvane::helper {

// The process polkit is asked about: polkit's subject kind "unix-process".
struct PolkitSubject {
  std::uint32_t pid = 0;
  std::uint64_t startTime = 0;  // field 22 of /proc/PID/stat
  std::uint32_t uid = 0;        // the real user ID
  friend bool operator==(const PolkitSubject&, const PolkitSubject&) = default;
};

// The real user ID from the text of /proc/PID/status; none when it has no well-formed Uid line.
std::optional<std::uint32_t> RealUidFromStatus(std::string_view statusText);

// The process that started this one (for the helper: the program pkexec was run by), read when
// the helper starts; none when it cannot be read.
std::optional<PolkitSubject> ParentSubject();

// polkit's answer about an action.
enum class PolkitAnswer {
  kAllowed,
  kDenied,       // no, or the user cancelled or gave no answer
  kUnreachable,  // no system bus, or no polkit on it
};

// Asks polkit (CheckAuthorization on the system bus) whether `subject` may do `actionId`,
// letting the authentication agent ask the user. Blocks until polkit answers.
PolkitAnswer CheckPolkitAuthorization(const PolkitSubject& subject, const std::string& actionId);

}  // namespace halvane::helper
