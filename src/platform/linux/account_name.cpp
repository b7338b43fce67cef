#include "platform/linux/account_name.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <vector>

namespace halvane {
namespace {

// What getpwuid_r is first given when the system suggests no size.
constexpr std::size_t kFirstBufferSize = 1024;
// An entry that needs more than this is not waited for.
constexpr std::size_t kLargestBufferSize = 1024 * 1024;

std::size_t FirstBufferSize() {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  return suggested > 0 ? static_cast<std::size_t>(suggested) : kFirstBufferSize;
}

}  // namespace

std::string AccountNameOfUid(std::uint32_t uid) {
  std::vector<char> buffer(FirstBufferSize());
  for (;;) {
    passwd entry{};
    passwd* found = nullptr;
    const int error =
        ::getpwuid_r(static_cast<uid_t>(uid), &entry, buffer.data(), buffer.size(), &found);
    if (error == EINTR) {
      continue;
    }
    if (error == ERANGE && buffer.size() < kLargestBufferSize) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (error != 0 || found == nullptr || found->pw_name == nullptr) {
      return std::string();
    }
    return found->pw_name;
  }
}

}  // namespace halvane
