// halvane-helper: the small privileged program that polkit starts for Halvane. It answers the
// requests of the protocol in platform/linux/helper_protocol.h on its standard input and output
// and ends when its input closes, or when no request comes for a while.
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/linux/capabilities.h"
#include "platform/linux/helper_confinement.h"
#include "platform/linux/helper_environment.h"
#include "platform/linux/helper_location.h"
#include "platform/linux/helper_session.h"
#include "platform/linux/helper_system.h"
#include "platform/linux/polkit_authority.h"

namespace {

// The helper ran, but could not give up the rights it does not need.
constexpr int kNotConfinedExit = 4;

#ifdef HALVANE_TEST_IDLE_MS
// A build for the tests of the program's side only, never installed: it ends sooner.
constexpr std::chrono::milliseconds kIdle{HALVANE_TEST_IDLE_MS};
#else
constexpr std::chrono::milliseconds kIdle = halvane::helper::kIdleTimeout;
#endif
static_assert(kIdle <= halvane::helper::kIdleTimeout);

#ifdef __SANITIZE_ADDRESS__
// LeakSanitizer checks at exit from a tracer process of its own, which the system call filter
// cannot know and ends; the helper's code is leak-checked in the tests that run it in-process.
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

bool HoldsPrivileges() {
  const std::optional<halvane::CapabilitySets> sets = halvane::ReadOwnCapabilities();
  return halvane::RunningAsRoot() || !sets || sets->permitted != 0;
}

}  // namespace

int main(int, char** argv) {
  using namespace halvane::helper;
  // Whoever may replace this file could run anything as root through polkit's yes. A helper
  // without rights (a developer's own run) has nothing to guard.
  if (const std::string why = HoldsPrivileges() ? WhyOwnLocationIsUnsafe() : std::string();
      !why.empty()) {
    std::fprintf(stderr, "halvane-helper: refusing to run: %s\n", why.c_str());
    return kUnsafeLocationExit;
  }
  if (!EnterHelperEnvironment(argv))
    return 1;
  // Read at once: the program that ran pkexec, which polkit is asked about for each change.
  LinuxHelperSystem system(ParentSubject());
  const bool bpfLoaded = system.Prepare();
  if (!ConfineHelper(bpfLoaded))
    return kNotConfinedExit;
  const ServeEnd end = ServeRequests(0, 1, system, kIdle);
  return end == ServeEnd::kInputClosed || end == ServeEnd::kIdle ? 0 : 1;
}
